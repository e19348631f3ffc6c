/*
 * Destroys the base part of a note attribute, releasing its link words.
 */
#include "model/notes/NoteAttribute.h"

#include "store/PersistentFrame.h"

NoteAttribute::~NoteAttribute() {
    ReleaseLinks(_note);
}
