#pragma once

#include <QString>

#include <functional>

class GraphicPort;
class ScoreBuilder;

// Writes a score made with ScoreBuilder to a document file, in a pool of its
// own that is deleted afterwards: `pages` pages of `systemsPerPage` systems,
// the violin and piano staves, `measuresPerSystem` measures in each system and
// every preference record of a new document; `change`, when given, changes the
// score before it is written. The store must be set up (the program's start-up
// or ScoreFixture). True when the file was written.
bool WriteBuilderScore(const QString& path, int pages, int systemsPerPage, int measuresPerSystem,
                       const std::function<void(ScoreBuilder&)>& change = {});

// The same, with a change that works on the port the score is built on (clefs,
// key and time signatures acquire their glyphs on it).
bool WriteBuilderScoreOnPort(const QString& path, int pages, int systemsPerPage, int measuresPerSystem,
                             const std::function<void(ScoreBuilder&, GraphicPort*)>& change);

// Writes the score that `build` makes with a fresh builder on a port, as it
// stands (no preference records unless `build` makes them). The editor's open
// command refuses a document without every preference kind of a new
// document: a score to be opened there is built with AllPreferences, not with
// the page and measure records of ScoreBuilder::Preferences that drawing needs.
bool WriteBuiltScore(const QString& path, const std::function<void(ScoreBuilder&, GraphicPort*)>& build);

// Writes the minuet of MinuetScore to a document file in the same way.
bool WriteMinuetScore(const QString& path);
