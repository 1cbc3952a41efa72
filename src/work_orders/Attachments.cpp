/*
 * Stores files for a work order in a folder named after its number inside the installation's
 * Pictures folder. insert() is the one path that copies. It checks the chosen file and the number,
 * reaches or makes the order folder without following links, and hashes the source. It then copies
 * under a free name without replacing anything, hashes the copy, and removes the copy if the two
 * differ. The naming helpers read the folder listing in lower case, so names that differ only in
 * case count as taken. Each result is an Outcome carrying the text and title for a message box.
 */
#include "work_orders/Attachments.h"

#include "platform/Environment.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace Attachments {

namespace {

QSet<QString> namesInFolder(const QString& folder)
{
    QSet<QString> names;
    // Hidden and system files are listed too, so a new name never lands on one of them.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        names.insert(e.toLower());
    return names;
}

bool isOrderNumber(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Only a plain positive decimal passes: "0", "-3" and "007" fail, because converting back with
    // QString::number does not give the same text.
    return ok && n > 0 && text == QString::number(n);
}

QByteArray digest(const QString& path, qint64* size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty result means failure, since a SHA-256 digest is never empty; the size is written
    // only on success.
    if (!hash.addData(&f))
        return {};
    *size = f.size();
    return hash.result();
}

Outcome notAdded(const QString& text)
{
    return Outcome{false, QString(), text, QStringLiteral("File Not Added")};
}

} // namespace

QString pattern(Mode mode)
{
    switch (mode) {
    case Mode::Jpeg: return QStringLiteral("*.jpg");
    case Mode::Excel: return QStringLiteral("*.xls*");
    case Mode::AnyFile: break;
    }
    // "*.*" would match only names with a dot here.
    return QStringLiteral("*");
}

QString picturesFolder()
{
    return Environment::installFile(QStringLiteral("Pictures"));
}

QString orderFolder(const QString& orderNumber)
{
    return picturesFolder() + u'/' + orderNumber;
}

bool hasFolder(const QString& orderNumber)
{
    return isOrderNumber(orderNumber) && QFileInfo(orderFolder(orderNumber)).isDir();
}

QString indicatorToolTip(const QString& orderNumber)
{
    return QStringLiteral("When visible there are pictures saved for this work order. Double Click here to view images for Work Order # ")
        + orderNumber;
}

QString nextPictureName(const QString& folder)
{
    const QSet<QString> names = namesInFolder(folder);
    // Starts at the file count plus one and climbs past names already taken. With 1.jpg, 2.jpg and
    // notes.txt it gives 4.jpg. With 1.jpg and 3.jpg it tries 3.jpg and then gives 4.jpg. Gaps
    // below the starting number are never reused.
    int n = static_cast<int>(names.size()) + 1;
    while (names.contains(QString::number(n) + QStringLiteral(".jpg")))
        ++n;
    return QString::number(n) + QStringLiteral(".jpg");
}

QString freeName(const QString& folder, const QString& fileName)
{
    const QSet<QString> names = namesInFolder(folder);
    // The check ignores case, but the name returned keeps the case it came with.
    if (!names.contains(fileName.toLower()))
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    // Only the last suffix is split off, so a taken "plan.v2.xls" becomes "plan.v2 (2).xls", and a
    // name without a dot gets " (2)" at its end.
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!names.contains(candidate.toLower()))
            return candidate;
    }
}

QImage preview(const QString& path)
{
    QImageReader reader(path);
    // The format is read from the bytes, not the extension; a file that cannot be decoded gives a
    // null QImage.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString notAPicture()
{
    return QStringLiteral("The file you selected is not a valid picture file. Please check the file");
}

Outcome insert(const QString& source, const QString& orderNumber, Mode mode)
{
    const QFileInfo chosen(source);
    // Every refusal up to the copy returns before anything is written into the order folder.
    if (source.isEmpty() || !chosen.isFile())
        return Outcome{false, QString(), QStringLiteral("Please choose a file to add to the work order."),
                       QStringLiteral("No File Chosen")};
    if (!isOrderNumber(orderNumber))
        return notAdded(QStringLiteral("There is no saved work order to add files to."));
    // A link in its place is no missing folder: it is refused below, by name.
    if (const QFileInfo pictures(picturesFolder()); !pictures.exists() && !pictures.isSymLink())
        return notAdded(QStringLiteral("The folder ") + QDir::toNativeSeparators(picturesFolder())
                        + QStringLiteral(" is missing, so no file can be added."));
    const QString folder = orderFolder(orderNumber);
    // Pictures and the order's folder are reached, and made, without following a link in
    // their place: a folder planted as a link to another one never takes the copy.
    NoFollow::Folder order;
    try {
        // Any failure to reach or make the folder becomes a refusal carrying the VbError's reason.
        order = NoFollow::Folder::at(picturesFolder()).sub(orderNumber, true);
    } catch (const VbError& e) {
        return notAdded(QStringLiteral("The folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" could not be used: ")
                        + e.reason());
    }
    // Listing and checking go through this path of the opened folder, while messages and
    // storedPath use the plain folder name.
    const QString listed = order.procPath();

    qint64 sourceSize = -1;
    // The source is hashed before the copy so the copy can be checked against it; an unreadable
    // source stops here.
    const QByteArray sourceDigest = digest(source, &sourceSize);
    if (sourceDigest.isEmpty())
        return notAdded(QStringLiteral("The file ") + chosen.fileName() + QStringLiteral(" could not be read."));

    // Another program may take the name between the look and the copy; the copy never replaces.
    QString name;
    QString target;
    bool copied = false;
    try {
        // Up to five tries. A name taken by another program between the listing and commitAsNew is
        // chosen again from a fresh listing. After five failed tries, or on any VbError, nothing
        // is added.
        for (int attempt = 0; attempt < 5 && !copied; ++attempt) {
            name = mode == Mode::Jpeg ? nextPictureName(listed) : freeName(listed, chosen.fileName());
            target = folder + u'/' + name;
            NoFollow::Replacement copy(order, name);
            copy.copyFrom(source);
            copied = copy.commitAsNew();
        }
    } catch (const VbError&) {
        copied = false;
    }
    if (!copied)
        return notAdded(QStringLiteral("The file ") + chosen.fileName() + QStringLiteral(" could not be copied to folder ")
                        + QDir::toNativeSeparators(folder) + u'.');
    // Starts at a value unlike any real size, and unlike the source's starting value, so a copy
    // that cannot be read never matches.
    qint64 copySize = -2;
    if (digest(listed + u'/' + name, &copySize) != sourceDigest || copySize != sourceSize) {
        // Removed so that no altered or partial copy stays with the order.
        order.remove(name);
        return notAdded(QStringLiteral("The copy of ") + chosen.fileName() + QStringLiteral(" in folder ") + QDir::toNativeSeparators(folder)
                        + QStringLiteral(" did not match the file, so it was removed."));
    }

    Outcome done;
    done.ok = true;
    done.storedPath = target;
    const QString where = QDir::toNativeSeparators(target);
    // Only Jpeg mode renames to a number; the other modes keep the chosen name unless a numbered
    // variant was needed.
    if (mode == Mode::Jpeg) {
        done.text = chosen.fileName() + QStringLiteral(" Has been renamed and added to folder ") + where;
        done.title = QStringLiteral("Added Image File");
    } else {
        done.text = chosen.fileName() + QStringLiteral(" Has been added to folder ") + where;
        done.title = mode == Mode::Excel ? QStringLiteral("Added Excel File") : QStringLiteral("Added File");
    }
    return done;
}

} // namespace Attachments
