#pragma once

class NewMemoryPool;

// Makes a pool current for the lifetime of the scope and restores the pool
// that was current before (none included) when it ends, however it ends.
// Scopes nest: an inner scope gives back the outer scope's pool, never some
// other pool. Recording is left alone: work done outside an edit step
// records nothing anyway.
class CurrentPoolScope {
public:
    explicit CurrentPoolScope(NewMemoryPool* pool);
    ~CurrentPoolScope();
    CurrentPoolScope(const CurrentPoolScope&) = delete;
    CurrentPoolScope& operator=(const CurrentPoolScope&) = delete;

private:
    NewMemoryPool* _previous;
};
