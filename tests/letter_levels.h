// The pack tests' small world: levels named by letters, each with bytes of its own (and, from
// file_bytes.h, whole files read and written in one call).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "file_bytes.h"
#include "mapfile.h"

// The level a letter names: A, B, C... differ in size, first sector and mode.
inline QByteArray LevelNamed(QChar letter)
{
    rb::TMapRecord record;
    const int n = letter.unicode() - u'A';
    record.Size = 2 + n % 3;
    record.Sectors[0][0] = n + 1;
    record.Mode = n % 10;
    return QByteArray::fromStdString(rb::FormatMapRecord(record));
}

// The levels the letters name, in their order.
inline QList<QByteArray> Levels(const QString& letters)
{
    QList<QByteArray> levels;
    for (QChar letter : letters)
        levels.push_back(LevelNamed(letter));
    return levels;
}

// A map file holding the levels the letters name.
inline QByteArray Pack(const QString& letters)
{
    QByteArray bytes;
    for (QChar letter : letters)
        bytes += LevelNamed(letter);
    return bytes;
}
