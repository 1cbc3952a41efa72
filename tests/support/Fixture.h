#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Database;
class ScriptedDialogs;

struct FixtureOptions
{
    bool protection = false;
    QString adminName = QStringLiteral("ADMIN");
    QString adminPassword = QStringLiteral("SECRET");
    bool withPrograms = false;   // copy Tickwell.exe too (the helpers are always there)
};

// Every test's world: a fresh installation folder made by the same code as the maker, a fresh
// settings file, a private temporary folder, scripted dialogs and a clock fixed at
// 15 December 2026, 09:00. Everything is put back when the fixture goes.
class Fixture final
{
public:
    explicit Fixture(const FixtureOptions& options = FixtureOptions());
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    QString folder() const;
    QString file(const QString& name) const;   // a path inside the installation folder
    QString tempFolder() const;
    QString settingsFile() const;
    QString scratch(const QString& name) const;   // a path outside the installation folder
    ScriptedDialogs& dialogs();

    // The installation's work.mdb opened on `db` as the program opens it.
    void openWork(Database& db) const;
    // A fresh fixture with its work.mdb open on `db`: the set-up of a test that drives the rules.
    static std::unique_ptr<Fixture> withWork(Database& db, const FixtureOptions& options = FixtureOptions());

    // Adds a row to UsersId; the password is stored hashed unless plainText.
    void addUser(const QString& name, const QString& password, bool print, bool add, bool edit, bool admin,
                 bool plainText = false);
    void setProtection(bool on);

    // The folder where the built programs are (Tickwell.exe, tools).
    static QString programDir();

private:
    QTemporaryDir m_root;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// True when the one box shown is the printer-error message (its text, title "Printer Error" and
// critical icon); else says what was shown instead.
bool shownPrinterErrorOnly(const ScriptedDialogs& dialogs);
