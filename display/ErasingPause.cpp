/*
 * Ties SuspendErasing and ResumeErasing to a scope, so an early return or exception also resumes
 * erasing.
 */
#include "display/ErasingPause.h"

#include "display/WindowSheet.h"

ErasingPause::ErasingPause(WindowSheet* sheet) : _sheet(sheet) {
    if (_sheet) _sheet->SuspendErasing();
}

ErasingPause::~ErasingPause() {
    if (_sheet) _sheet->ResumeErasing();
}
