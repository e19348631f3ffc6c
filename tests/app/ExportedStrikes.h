#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// One note message of a MIDI file: a strike (a note-on of some velocity) or
// a release (a note-off, or a note-on of velocity 0).
struct ExportedNoteEvent {
    bool strike = false;
    long time = 0;
    int key = 0;
    int velocity = 0;
};

// The note messages of a MIDI file, in the file's order, as midicsv reads
// them: how a musician's tools hear the file that "Exporter MIDI" wrote.
inline std::vector<ExportedNoteEvent> NoteEventsInFile(const QString& path) {
    std::vector<ExportedNoteEvent> events;
    FILE* pipe = ::popen(("midicsv '" + path.toStdString() + "'").c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "midicsv does not start";
        return events;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        int track = 0, channel = 0;
        ExportedNoteEvent event;
        char type[32] = {};
        if (std::sscanf(line, "%d, %ld, %31[^,], %d, %d, %d", &track, &event.time, type, &channel, &event.key,
                        &event.velocity) != 6)
            continue;
        const std::string kind = type;
        if (kind != "Note_on_c" && kind != "Note_off_c") continue;
        event.strike = kind == "Note_on_c" && event.velocity > 0;
        events.push_back(event);
    }
    EXPECT_EQ(::pclose(pipe), 0) << "midicsv refused the export";
    return events;
}

// The strikes ("on 240") and releases ("off 336") of the key in a MIDI file,
// in the file's order.
inline std::vector<std::string> StrikesOfKeyInFile(const QString& path, int key) {
    std::vector<std::string> heard;
    for (const ExportedNoteEvent& event : NoteEventsInFile(path))
        if (event.key == key) heard.push_back((event.strike ? "on " : "off ") + std::to_string(event.time));
    return heard;
}
