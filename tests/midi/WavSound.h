#pragma once

// A rendered WAV file read back for the sound tests.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// The samples of a 16-bit PCM WAV file, channels interleaved; empty when it is not one.
struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    int Left(size_t frame) const { return samples[frame * size_t(channels)]; }
};

inline WavSound ReadWav(const QString& path) {
    WavSound wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return wav;
    const QByteArray bytes = file.readAll();
    auto word = [&](qsizetype at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return wav;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qsizetype(word(at + 4, 4));
        const qsizetype body = at + 8;
        if (body + size > bytes.size()) break;
        if (id == "fmt " && size >= 16) {
            wav.channels = int(word(body + 2, 2));
            wav.rate = int(word(body + 4, 4));
            if (word(body + 14, 2) != 16) return {};
        } else if (id == "data") {
            wav.samples.resize(size_t(size / 2));
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = int16_t(word(body + qsizetype(2 * i), 2));
        }
        at = body + size + (size & 1);
    }
    return wav;
}
