#pragma once

#include "platform/UpdateHandOff.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The rules of the web update: the version compare and the check of what is downloaded. The
// server holds a release manifest ("/release.manifest") and its detached Ed25519 signature
// ("/release.manifest.sig", 64 bytes) made with the maker's release key (tools/sign). The
// manifest names the release's version and each program file with its size and SHA-256:
//
//     Tickwell release 1.2.3
//     Tickwell.exe 88123456 <64 hex digits>
//     Updater.exe 123456 <64 hex digits>
//
// A program file is used only when the signature holds, the file is named in the manifest and
// its bytes are the ones named there; the new program only when the release is newer than the
// running one. So neither another signed program under this name nor an older release gets in.
namespace WebUpdate {

struct Version
{
    int major = 0, minor = 0, revision = 0;
    QString text() const;   // "8.8.31"
};

// Three whole numbers separated by ".", blanks around them trimmed; further parts ("1.0.0.1") are
// not compared. Nothing when fewer than three parts or one of the three is no number.
std::optional<Version> parseVersion(const QString& text);
Version runningVersion();

enum class Compare { Newer, UpToDate, Invalid };
// The first of major, minor and revision that differs decides; all equal is up to date.
Compare compare(const QString& serverText, const Version& running);

// The key the signatures are checked with (32 bytes): the built-in release key, unless a test
// put its own in place. A test key is only ever set from code, never from a setting or a file.
QByteArray trustedKey();
void trustKeyForTests(const QByteArray& publicKey);   // empty: the built-in key again
bool verify(const QByteArray& data, const QByteArray& signature);

// The most a fetch may bring: a program no more than its signed size and never above this, well
// above the size of a release with its symbols; the text files are small.
inline constexpr qint64 ProgramCap = 512LL * 1024 * 1024;
inline constexpr qint64 TextCap = 4LL * 1024 * 1024;
// versionnum.txt holds a version number: its fetch is over in the deadline's floor.
inline constexpr qint64 VersionCap = 1024;

inline constexpr const char* ManifestPath = "/release.manifest";
inline constexpr const char* ManifestSignaturePath = "/release.manifest.sig";

struct Release
{
    Version version;
    struct Entry
    {
        qint64 size = 0;
        QByteArray sha256;   // lower-case hex
    };
    QMap<QString, Entry> files;   // by file name
};

// The release the manifest describes, when its signature holds and it reads as one; else the reason.
std::optional<Release> verifyRelease(const QByteArray& manifest, const QByteArray& signature, QString* reason);
// Empty when `bytes` (or bytes of that size and SHA-256) are the release's file `name`; else why not.
QString checkFile(const Release& release, const QString& name, const QByteArray& bytes);
QString checkFile(const Release& release, const QString& name, qint64 size, const QByteArray& sha256);
// The signed size of `name`, the most its fetch may bring; nothing when the release lacks it.
std::optional<qint64> signedSize(const Release& release, const QString& name);
QByteArray sha256Hex(const QByteArray& bytes);

// The files a check fetches into the installation folder, in order; program files are verified.
struct File
{
    const char* path;      // on the server
    const char* stored;    // in the installation folder
    bool program;
};
inline constexpr File SupportFiles[] = {
    {"/TIPOFDAY.vlm", "TIPOFDAY.vlm", false},
    {"/Updater.exe", "Updater.exe", true},
    {"/TechSupport.exe", "TechSupport.exe", true},
    {"/Tickwell.exe.manifest", "Tickwell.exe.manifest", false},
};
inline constexpr File NewProgram{"/Tickwell.exe", UpdateHandOff::DownloadedProgram, true};

// What a check fetches and installs, decided from what the server said, without a window.
struct Plan
{
    Compare verdict = Compare::Invalid;   // versionnum.txt against the running program
    QString downloadRefusal;              // why the new program is not fetched when offered; empty: it is
    // Why the release's program file `name` (a support program) is not fetched; empty: it is.
    QString programFileRefusal(const QString& name) const;

    std::optional<Version> release;       // the signed release's version, when it holds
    QString releaseReason;                // why there is none
    Version running;
};
Plan plan(const QString& versionText, const std::optional<Release>& release, const QString& releaseReason, const Version& running);

// Writes `bytes` to `path` in one step (a temporary file renamed over it): the old file stays
// whole until the new one is complete, and a link in its place is refused. A program file is
// made executable.
bool writeFile(const QString& path, const QByteArray& bytes, bool program, QString* reason);

} // namespace WebUpdate
