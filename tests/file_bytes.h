// A test's files as bytes: read whole for comparing, written whole for setting up.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The file's bytes; a file that cannot be read gives bytes no file of a test holds.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes the file whole; a test that cannot set up its file stops at once.
inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
