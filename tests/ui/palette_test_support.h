#pragma once

// Palette fixtures built in a temporary folder, and the dialog and message services the palette
// windows take, answered from a script.

#include "pallet_bytes.h"

#include "palette/pallet_record.h"
#include "shell/cdialog.h"
#include "test_services.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace korvell::test {

// 45 distinct colours, one per entry, every entry of the 9 x 5 table different.
inline std::array<std::int32_t, PalletRecord::EntryCount> DistinctColours(int seed = 1) {
    std::array<std::int32_t, PalletRecord::EntryCount> colours{};
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        colours[p] = ((seed * 37 + p * 5) & 0xFF) | (((p * 11 + seed) & 0xFF) << 8) |
                     (((seed * 3 + p * 7 + 1) & 0xFF) << 16);
    }
    return colours;
}

// The palette file of the 45 colours as a QByteArray, the layout written by pallet_bytes.h.
inline QByteArray PalletBytes(const std::array<std::int32_t, PalletRecord::EntryCount>& colours,
                              const char* signature = "Pal") {
    const std::vector<unsigned char> bytes =
        PalletBytes(signature, std::vector<std::uint32_t>(colours.begin(), colours.end()));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The 32-bit little-endian value at a byte offset.
inline std::int32_t EntryAt(const QByteArray& bytes, int offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    }
    return static_cast<std::int32_t>(v);
}

class PalletFolder {
public:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    std::string StdPath(const QString& name) const { return Path(name).toStdString(); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return Path(name);
    }

    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }

private:
    QTemporaryDir m_dir;
};

// Makes a folder refuse new files while it lives: through its permissions, or for the superuser
// (whom permissions do not bind) through the immutable attribute where the file system has it.
class LockedFolder {
public:
    explicit LockedFolder(QString path) : m_path(std::move(path)) {
        if (::geteuid() != 0) {
            m_locked = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
            m_byAttribute = false;
        } else {
            m_locked = QProcess::execute("chattr", {"+i", m_path}) == 0;
            m_byAttribute = true;
        }
    }
    ~LockedFolder() {
        if (!m_locked) {
            return;
        }
        if (m_byAttribute) {
            QProcess::execute("chattr", {"-i", m_path});
        } else {
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Locked() const { return m_locked; }

private:
    QString m_path;
    bool m_locked = false;
    bool m_byAttribute = false;
};

} // namespace korvell::test
