#pragma once

#include <vector>

class Document;
class MultiStaff;
class NewMemoryPool;

// One part extraction's lifetime: opened with the source document's pool
// current, it makes the extraction pool and the empty extracted document in
// it, fills the shared state (Extraction()), and names the two documents as
// those of the copy between documents (the symbol copies acquire their glyphs
// in the extracted document). At its end the buffers are emptied, the
// extraction pool with everything in it is deleted, and
// the pool that was current before is current again, recording as before.
class ExtractionSession {
public:
    ExtractionSession(Document* source, std::vector<MultiStaff*> chosen);
    ~ExtractionSession();
    ExtractionSession(const ExtractionSession&) = delete;
    ExtractionSession& operator=(const ExtractionSession&) = delete;

    Document* Extracted() const;
    NewMemoryPool* Pool() const { return _pool; }

private:
    NewMemoryPool* _previous;
    bool _wasRecording;
    NewMemoryPool* _pool;
};
