#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

#include <zip.h>

// A restore takes one entry of an archive that may hold a hundred thousand, and libzip reads and
// keeps every entry of the directory when it opens one. So the directory is walked here on its
// bytes, and libzip is handed the same file with a directory of only the entries that may be asked
// for: the entries' bytes are the file's own, so libzip checks what it takes as before.
namespace ZipDirectory {

struct Narrowed
{
    zip_source_t* source = nullptr;   // null: nothing narrowed, the archive is opened whole
    QByteArray escaping;              // an entry's name that would land outside its folder
};

// `only` the names asked for; `escapes` is applied to every name the narrowed archive leaves out.
// Anything this walk does not take for a plain archive of one disk (damaged, shifted, large, or
// names libzip may read otherwise than their bytes) is left to libzip whole, with its messages.
Narrowed narrow(const QString& archive, const QStringList& only, bool caseSensitive, bool (*escapes)(std::string_view));

} // namespace ZipDirectory
