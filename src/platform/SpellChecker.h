#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class Hunspell;

// A checker fails with this; whoever runs a check then leaves the text as it was.
class SpellCheckError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a spelling session needs of a checker. Any of these may raise SpellCheckError.
class WordChecker
{
public:
    virtual ~WordChecker() = default;
    virtual bool isCorrect(const QString& word) = 0;
    virtual QStringList suggestions(const QString& word) = 0;
    virtual void addWord(const QString& word) = 0;   // to the user's own word list, kept for later checks
};

// The installed dictionary (Hunspell, the en_US dictionary of the system) together with the
// user's own word list, a text file of one word a line kept next to the settings file.
class SpellChecker final : public WordChecker
{
public:
    // The dictionary used unless a test points elsewhere: a path without ".aff"/".dic".
    static QString dictionaryBase();
    static void setDictionaryBase(const QString& base);   // empty: back to the system's
    static QString userWordListPath();

    // Whether the dictionary at `base` loads.
    static bool dictionaryLoads(const QString& base = dictionaryBase());

    explicit SpellChecker(const QString& base = dictionaryBase(), const QString& wordList = userWordListPath());
    ~SpellChecker() override;
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isLoaded() const { return m_hunspell != nullptr; }
    QString dictionaryName() const;   // "en_US"

    bool isCorrect(const QString& word) override;
    QStringList suggestions(const QString& word) override;
    // Raises SpellCheckError when the word list cannot be written; the word is then not added.
    void addWord(const QString& word) override;

private:
    std::optional<std::string> encoded(const QString& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_base;
    QString m_wordList;
    QString m_encoding;
};

// One interactive check of a text: it stops at each word the checker does not know and the user
// changes it, changes it everywhere, ignores it once or everywhere, or adds it to the word list.
class SpellingSession final
{
public:
    SpellingSession(const QString& text, WordChecker& checker);

    // The words of a text: runs of letters and digits, apostrophes inside them; words with digits
    // in them ("2nd", "A12") are not checked.
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Span&) const = default;
    };
    static QList<Span> words(const QString& text);

    bool atEnd() const { return m_at < 0; }
    QString word() const;                  // the word not in the dictionary
    QString context() const;               // the line that holds the word
    qsizetype wordInContext() const;       // where the word starts in context()
    const QStringList& suggestions() const { return m_suggestions; }
    QString text() const { return m_text; }
    int changes() const { return m_changes; }

    void change(const QString& to);
    void changeAll(const QString& to);     // this word and every later one spelt the same way
    void ignore();
    void ignoreAll();
    void add();                            // raises SpellCheckError when the word list cannot take it
    void finish();                         // stops the check; the changes made so far stay

private:
    qsizetype lineStart() const;
    void replaceCurrent(const QString& to);
    void advance(qsizetype from);

    QString m_text;
    WordChecker& m_checker;
    qsizetype m_at = -1;
    qsizetype m_length = 0;
    QStringList m_suggestions;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_changeAll;
    int m_changes = 0;
};
