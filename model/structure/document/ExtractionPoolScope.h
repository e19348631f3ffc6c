#pragma once

class NewMemoryPool;

// The extraction pool current, without recording, for the lifetime of the
// scope (UseExtractionPool); at its end the pool that was current before and
// its recording state come back. A scope opened while the extraction pool is
// already current therefore leaves it current, instead of handing the rest
// of the outer work to the saved pool.
class ExtractionPoolScope {
public:
    ExtractionPoolScope();
    ~ExtractionPoolScope();
    ExtractionPoolScope(const ExtractionPoolScope&) = delete;
    ExtractionPoolScope& operator=(const ExtractionPoolScope&) = delete;

private:
    NewMemoryPool* _previous;
    bool _wasRecording;
};
