#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The rules of the web update: the version compare and the check of what is downloaded. Every
// program file from the server comes with a detached Ed25519 signature ("<path>.sig", 64 bytes)
// made with the maker's release key; it is checked against the public key built into this
// program before the file goes anywhere near the installation folder.
namespace WebUpdate {

struct Version
{
    int major = 0, minor = 0, revision = 0;
    QString text() const;   // "8.8.31"
};

// Exactly three whole numbers separated by ".", blanks around them trimmed; nothing otherwise.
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
inline constexpr File NewProgram{"/Tickwell.exe", "TickwellTemp.exe", true};

// Writes `bytes` to `path` in one step (a temporary file renamed over it): the old file stays
// whole until the new one is complete. A program file is made executable.
bool writeFile(const QString& path, const QByteArray& bytes, bool program, QString* reason);

} // namespace WebUpdate
