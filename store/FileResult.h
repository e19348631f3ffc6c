#pragma once

// What became of reading or writing a document file. A load that fails leaves
// the pool empty, with the same reason in the pool's flags; a save that fails
// leaves the pool and any existing file as they were.

enum class LoadResult {
    Loaded,
    // The file is damaged or is no document file: the pool's file-unreadable flag.
    FileUnreadable,
    // The file names a class this program does not have: the pool's unknown-class flag.
    UnknownClass,
    // Memory for the pool's blocks ran out: the pool's load-failed flag.
    LoadFailed,
};

enum class SaveResult {
    Saved,
    // The pool holds no document.
    NoDocument,
    // A persistent pointer of the pool names no object of the pool: writing it would give a file that
    // no reader accepts.
    DamagedPool,
    // The file could not be created or written.
    WriteFailed,
};
