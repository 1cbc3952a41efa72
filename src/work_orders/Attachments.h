#pragma once

#include <QImage>
#include <QString>

// Files attached to a work order: plain files in "Pictures/<order number>" of the installation
// folder, pictures numbered 1.jpg, 2.jpg, ... and other files under their own names. Nothing
// about them is kept in the database. No window is involved.
namespace Attachments {

enum class Mode { Jpeg, Excel, AnyFile };

// "*.jpg", "*.xls*", "*": any file, with or without a dot in its name.
QString pattern(Mode mode);

QString picturesFolder();                          // installation folder + "/Pictures"
QString orderFolder(const QString& orderNumber);   // picturesFolder() + "/" + the number
// The main window's picture indicator shows while the order's folder exists.
bool hasFolder(const QString& orderNumber);
QString indicatorToolTip(const QString& orderNumber);

// The picture name a new picture gets: one more than the files already there, or the next
// higher number that is free, + ".jpg".
QString nextPictureName(const QString& folder);
// A file kept under its own name; when the folder already holds that name (in any case) the
// new one becomes "name (2).ext", "name (3).ext", ..., so a stored file is never replaced.
QString freeName(const QString& folder, const QString& fileName);

// The preview of a chosen picture: a null image when the file does not read as one, whatever
// its name says; the window then keeps its old preview and says notAPicture().
QImage preview(const QString& path);
QString notAPicture();

struct Outcome
{
    bool ok = false;
    QString storedPath;   // where the copy is, on success
    QString text;         // the message for the user
    QString title;
};

// Copies `source` into the order's folder, which it makes on the first insert. Success is
// reported only after the copy was read back equal to the source; a failed copy leaves no
// partial file behind. The order number is the one the caller fixed when its window opened.
Outcome insert(const QString& source, const QString& orderNumber, Mode mode);

} // namespace Attachments
