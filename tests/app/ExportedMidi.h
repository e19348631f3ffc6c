#pragma once

// "Exporter MIDI" as the user runs it on the current score, the file chooser
// answering with the path given, and the file it wrote read back as the
// import reads it.
#include "app/CZunaWinApp.h"
#include "app/TaskExport.h"
#include "midi/MidiFileReader.h"
#include "resources/CommandIds.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline MidiFileData ExportedThroughTheCommand(CZunaWinApp& app, const QString& target) {
    TaskExport::SetPathChooser([target](const QString&) { return target; });
    EXPECT_TRUE(app.ExecuteCommand(kCmdExportMidi));
    TaskExport::SetPathChooser(nullptr);
    MidiFileData data;
    QFile file(target);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << target.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(MidiFileReader::Read(std::vector<uint8_t>(bytes.begin(), bytes.end()), data),
              MidiFileError::None);
    return data;
}
