/*
 * Destroys a note by releasing its four link words, from the last member back to the first.
 */
#include "model/notes/GenericNote.h"

#include "store/PersistentFrame.h"

GenericNote::~GenericNote() {
    ReleaseLinks(_soundEvents);
    ReleaseLinks(_attributes);
    ReleaseLinks(_stem);
    ReleaseLinks(_chord);
}
