#pragma once

#include "platform/VbError.h"

#include <QString>
#include <QStringList>

#include <functional>

// The zip layer of the backup and restore: a list of names and the options of one zip run
// (CGZipFiles), the options of one extraction (CGUnzipFiles), and the routines that run them
// over libzip (CodeModule). Both classes are used for one run each, then released.

// A run-time error of the zip layer, with the routine it came from.
class ZipError : public VbError
{
public:
    ZipError(long number, QString source, QString description);
    const QString& source() const noexcept { return m_source; }

private:
    QString m_source;
};

namespace CodeModule {

inline constexpr long LibraryUnavailable = -99;
inline constexpr long AlreadyInList = -2147219503;   // the object error base + 2001
inline constexpr long NotInList = -2147219502;       // the object error base + 2002
inline constexpr long BadPassword = 82;              // an encrypted entry without its right password

// What one zip run hands the library, as the options record carries it.
struct ZipOptions
{
    int recurseFolders = 0;   // flag 14
    int updatingZip = 0;      // flag 19
    QString rootDirectory;    // upper case, as the record holds it
};

// What one unzip run hands the library, in the record's order, Booleans as 1/0.
struct UnzipOptions
{
    int extractOnlyNewer = 0, spaceToUnderScore = 0, promptOverwrite = 0, messageLevel = 2, writeToStdOut = 0, testZip = 0,
        extractList = 0, extractNewer = 0, displayComment = 0, honorDirectories = 1, overWriteFiles = 1,
        convertCRtoCRLF = 0, verbose = 0, caseSensitive = 1, privilege = 0;
};

// Writes `names` (resolved against `baseFolder` when relative) into the archive, each under its
// file name. 0 on success, else a failure code; the messages go to GetLastMessage().
long BuildZipArchive(const QStringList& names, const QString& archive, const QString& baseFolder, const ZipOptions& options);
// Extracts the archive into `folder`: every entry, or only those named in `only`. An entry with
// an absolute name, a resource name of Qt's (":x") or one that climbs out of the folder ("..")
// anywhere in the archive refuses it whole. An entry larger than the free space is refused, and
// one that inflates past its declared size is stopped: nothing of either stays. The passwords of
// the encrypted entries are asked and tried before anything is written: one not given, or not
// right, refuses the run (BadPassword) with nothing taken. A run that stops after some entries
// were written says which.
long VBUnzip(const QString& archive, const QString& folder, const UnzipOptions& options, const QStringList& only = {});

// The messages of the most recent zip or unzip run.
QString GetLastMessage();
// The options of the most recent zip run, as the library received them.
ZipOptions lastZipOptions();
// The questions an extraction asks: whether to overwrite an existing file (PromptOverwrite), and
// the password of an encrypted entry. The windows install boxes; without them every file is
// overwritten and no password is given. They are called on the thread that extracts: one that
// shows a box hands the question over to the window thread.
inline constexpr int ReplaceNo = 100, ReplaceYes = 102, ReplaceCancel = 104;
struct Prompts
{
    std::function<int(const QString& existingFile)> replace;   // "Overwrite <file>?"
    std::function<QString(const QString& entry)> password;     // empty: none given
};
void setPrompts(Prompts prompts);
// The lines of the last listing run (ExtractList).
QString lastListing();

// What the extraction takes for the free space of every disk (-1: the disk's own figure).
void setFreeSpaceForTests(qint64 bytes);
// Called while a zip run writes its archive or an unzip run reads one, on the thread that runs
// it; false stops the run there (empty: none).
void watchZipForTests(std::function<bool()> stillGoing);

} // namespace CodeModule

class CGZipFiles
{
public:
    bool RecurseFolders() const { return m_recurseFolders == 1; }
    void setRecurseFolders(bool on) { m_recurseFolders = on ? 1 : 0; }
    QString ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString& path) { m_zipFileName = path; }
    bool Encrypted() const { return m_encrypted == 1; }
    void setEncrypted(bool on) { m_encrypted = on ? 1 : 0; }
    bool IncludeSystemFiles() const { return m_includeSystemFiles == 1; }
    void setIncludeSystemFiles(bool on) { m_includeSystemFiles = on ? 1 : 0; }
    int ZipFileCount() const { return int(m_names.size()); }
    QString RootDirectory() const { return m_rootDirectory; }
    void setRootDirectory(const QString& root) { m_rootDirectory = root; }
    bool UpdatingZip() const { return m_updatingZip == 1; }
    void setUpdatingZip(bool on) { m_updatingZip = on ? 1 : 0; }
    // Where relative names are found: the program folder, never a drive's root.
    QString baseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }

    // Raises ZipError AlreadyInList / NotInList; names compare without regard to case.
    void addfile(const QString& name);
    void RemoveFile(const QString& name);
    long MakeZipFile();
    QString GetLastMessage() const { return CodeModule::GetLastMessage(); }

private:
    QStringList m_names;
    int m_recurseFolders = 0;
    QString m_zipFileName;
    int m_encrypted = 0;
    int m_includeSystemFiles = 0;
    QString m_rootDirectory = QStringLiteral("\\");
    int m_updatingZip = 0;
    QString m_baseFolder;
};

class CGUnzipFiles
{
public:
    bool ExtractNewer() const { return m_o.extractNewer == 1; }
    void setExtractNewer(bool on) { m_o.extractNewer = on ? 1 : 0; }
    bool SpaceToUnderScore() const { return m_o.spaceToUnderScore == 1; }
    void setSpaceToUnderScore(bool on) { m_o.spaceToUnderScore = on ? 1 : 0; }
    bool PromptOverwrite() const { return m_o.promptOverwrite == 1; }
    void setPromptOverwrite(bool on) { m_o.promptOverwrite = on ? 1 : 0; }
    int MessageLevel() const { return m_o.messageLevel; }
    void setMessageLevel(int level) { m_o.messageLevel = level; }
    bool WriteToStdOut() const { return m_o.writeToStdOut == 1; }
    void setWriteToStdOut(bool on) { m_o.writeToStdOut = on ? 1 : 0; }
    bool TestZip() const { return m_o.testZip == 1; }
    void setTestZip(bool on) { m_o.testZip = on ? 1 : 0; }
    int ExtractList() const { return m_o.extractList; }
    void setExtractList(int value) { m_o.extractList = value; }
    bool ExtractOnlyNewer() const { return m_o.extractOnlyNewer == 1; }
    void setExtractOnlyNewer(bool on) { m_o.extractOnlyNewer = on ? 1 : 0; }
    bool DisplayComment() const { return m_o.displayComment == 1; }
    void setDisplayComment(bool on) { m_o.displayComment = on ? 1 : 0; }
    bool HonorDirectories() const { return m_o.honorDirectories == 1; }
    void setHonorDirectories(bool on) { m_o.honorDirectories = on ? 1 : 0; }
    bool OverWriteFiles() const { return m_o.overWriteFiles == 1; }
    void setOverWriteFiles(bool on) { m_o.overWriteFiles = on ? 1 : 0; }
    bool ConvertCRtoCRLF() const { return m_o.convertCRtoCRLF == 1; }
    void setConvertCRtoCRLF(bool on) { m_o.convertCRtoCRLF = on ? 1 : 0; }
    bool Verbose() const { return m_o.verbose == 1; }
    void setVerbose(bool on) { m_o.verbose = on ? 1 : 0; }
    bool CaseSensitive() const { return m_o.caseSensitive == 1; }
    void setCaseSensitive(bool on) { m_o.caseSensitive = on ? 1 : 0; }
    int Privilege() const { return m_o.privilege; }
    void setPrivilege(int value) { m_o.privilege = value; }
    QString ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString& path) { m_zipFileName = path; }
    QString ExtractDir() const { return m_extractDir; }
    void setExtractDir(const QString& folder) { m_extractDir = folder; }

    // A non-empty argument replaces ZipFileName / ExtractDir. `only`: the entries to extract
    // (all when empty).
    long Unzip(const QString& archive, const QString& folder, const QStringList& only = {});
    QString GetLastMessage() const { return CodeModule::GetLastMessage(); }

private:
    CodeModule::UnzipOptions m_o;
    QString m_zipFileName;
    QString m_extractDir;
};
