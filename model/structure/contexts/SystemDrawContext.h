#pragma once

class Document;
class Page;
class System;

// The context of an object drawn at the left of a system (a staff connection,
// a staff entry's name): the system, the page it is drawn on and that page's
// document. Filled just before such an object draws itself, computes its
// bounds or is hit-tested, and read by its drawing; plain state of the
// drawing thread, never stored.
struct SystemDrawContext {
    System* system = nullptr;
    Page* page = nullptr;
    Document* document = nullptr;

    // Makes the system current with the page and the page's document, only
    // when it is not current already: the same system drawn again keeps the
    // earlier page. A page of another document always refreshes the context,
    // so that a system that lands at the address of one of a closed document
    // never inherits that document's freed page.
    void Update(System* newSystem, Page* newPage);
    // Forgets everything (a drawing pass starts afresh).
    void Reset() { *this = SystemDrawContext(); }
};
