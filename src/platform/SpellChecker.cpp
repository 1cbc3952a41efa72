/*
 * Wraps Hunspell as a WordChecker and walks a text through an interactive spelling check.
 * SpellChecker loads the .aff/.dic pair named by a base path, keeps the dictionary's byte
 * encoding, and converts every word to it before asking Hunspell; a word it cannot encode counts
 * as misspelt and gets no suggestions. The user's word list beside the settings file is fed to
 * Hunspell when a checker is made, and rewritten whole when a word is added. SpellingSession edits
 * its own copy of the text, and each action ends in advance, which splits the edited text again
 * and stops at the next word the checker rejects.
 */
#include "platform/SpellChecker.h"

#include "platform/NoFollow.h"
#include "platform/Settings.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace {

const QString SystemDictionary = QStringLiteral("/usr/share/hunspell/en_US");
// Empty means the system dictionary; only setDictionaryBase sets it.
QString g_dictionaryBase;

// Hunspell names encodings its own way ("ISO8859-1", "microsoft-cp1251").
QString converterName(const QString& dictionaryEncoding)
{
    // Example: "ISO8859-1" becomes "ISO-8859" plus what follows its first seven characters, "-1",
    // giving "ISO-8859-1"; "microsoft-cp1251" swaps its twelve-character prefix for "windows-",
    // giving "windows-1251". Any other name passes through trimmed.
    QString name = dictionaryEncoding.trimmed();
    if (name.startsWith(QLatin1String("ISO8859"), Qt::CaseInsensitive))
        name = QStringLiteral("ISO-8859") + name.mid(7);
    else if (name.startsWith(QLatin1String("microsoft-cp"), Qt::CaseInsensitive))
        name = QStringLiteral("windows-") + name.mid(12);
    return name;
}

bool isApostrophe(QChar c)
{
    // The ASCII apostrophe and U+2019 both join the letters of a word such as "don't".
    return c == u'\'' || c == QChar(0x2019);
}

} // namespace

// ---- SpellChecker ----------------------------------------------------------------------

QString SpellChecker::dictionaryBase()
{
    return g_dictionaryBase.isEmpty() ? SystemDictionary : g_dictionaryBase;
}

void SpellChecker::setDictionaryBase(const QString& base)
{
    g_dictionaryBase = base;
}

QString SpellChecker::userWordListPath()
{
    // The list sits in the settings file's folder, so pointing the settings file elsewhere with
    // setFilePath moves the list with it.
    return QFileInfo(Settings::filePath()).absolutePath() + QStringLiteral("/spelling-words.txt");
}

bool SpellChecker::dictionaryLoads(const QString& base)
{
    // An empty word list path makes the constructor stop once the dictionary is loaded, so no list
    // is read.
    return SpellChecker(base, QString()).isLoaded();
}

SpellChecker::SpellChecker(const QString& base, const QString& wordList)
    : m_base(base)
    , m_wordList(wordList)
{
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    // With either file missing, m_hunspell stays null: isLoaded is false and every check throws
    // SpellCheckError.
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
        return;
    try {
        auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        m_encoding = converterName(QString::fromStdString(hunspell->get_dict_encoding()));
        // An encoding Qt cannot convert to also leaves the checker unloaded, since encoded() would
        // fail for every word.
        if (!QStringEncoder(m_encoding.toLatin1().constData()).isValid())
            return;   // a text we cannot hand over is no dictionary for us
        m_hunspell = std::move(hunspell);
    } catch (const std::exception&) {
        return;
    }

    QFile list(m_wordList);
    if (m_wordList.isEmpty() || !list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Each line is trimmed, so spaces or a carriage return never reach Hunspell; empty and
    // unencodable lines are skipped.
    const QStringList words = QString::fromUtf8(list.readAll()).split(u'\n');
    for (const QString& w : words) {
        if (const std::optional<std::string> e = encoded(w.trimmed()); e && !e->empty())
            m_hunspell->add(*e);
    }
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::dictionaryName() const
{
    return isLoaded() ? QFileInfo(m_base).fileName() : QString();
}

std::optional<std::string> SpellChecker::encoded(const QString& word) const
{
    QStringEncoder encoder(m_encoding.toLatin1().constData());
    const QByteArray bytes = encoder.encode(word);
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

bool SpellChecker::isCorrect(const QString& word)
{
    if (!m_hunspell)
        throw SpellCheckError("no dictionary");
    const std::optional<std::string> e = encoded(word);
    if (!e)
        return false;   // letters the dictionary cannot even spell
    try {
        return m_hunspell->spell(*e);
    } catch (const std::exception& ex) {
        throw SpellCheckError(ex.what());
    }
}

QStringList SpellChecker::suggestions(const QString& word)
{
    if (!m_hunspell)
        throw SpellCheckError("no dictionary");
    const std::optional<std::string> e = encoded(word);
    if (!e)
        return {};
    QStringList out;
    try {
        // Suggestions come back in the dictionary's encoding and are decoded with the same codec
        // name.
        QStringDecoder decoder(m_encoding.toLatin1().constData());
        for (const std::string& s : m_hunspell->suggest(*e))
            out << QString(decoder.decode(QByteArray::fromStdString(s)));
    } catch (const std::exception& ex) {
        throw SpellCheckError(ex.what());
    }
    return out;
}

void SpellChecker::addWord(const QString& word)
{
    if (!m_hunspell)
        throw SpellCheckError("no dictionary");
    const std::optional<std::string> e = encoded(word);
    if (!e || word.isEmpty())
        throw SpellCheckError("the word cannot be added to this dictionary");

    QStringList words;
    QFile existing(m_wordList);
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text))
        words = QString::fromUtf8(existing.readAll()).split(u'\n', Qt::SkipEmptyParts);
    existing.close();
    // The match is exact and the file is rewritten whole; when the write throws, Hunspell is never
    // told, so the list and the dictionary stay in step.
    if (!words.contains(word)) {
        words << word;
        QDir().mkpath(QFileInfo(m_wordList).absolutePath());
        try {
            NoFollow::replace(m_wordList, (words.join(u'\n') + u'\n').toUtf8());
        } catch (const VbError& e) {
            throw SpellCheckError("the word list cannot be written: " + e.reason().toStdString());
        }
    }
    m_hunspell->add(*e);
}

// ---- SpellingSession -------------------------------------------------------------------

SpellingSession::SpellingSession(const QString& text, WordChecker& checker)
    : m_text(text)
    , m_checker(checker)
{
    advance(0);
}

QList<SpellingSession::Span> SpellingSession::words(const QString& text)
{
    QList<Span> out;
    qsizetype i = 0;
    // Example: in "It's 2nd o'clock'", "It's" gives (0,4), "2nd" is dropped for its digit, and
    // "o'clock" gives (9,7), ending before the last apostrophe because no letter follows it.
    while (i < text.size()) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digits = false;
        while (i < text.size()) {
            if (text[i].isLetterOrNumber()) {
                digits = digits || text[i].isDigit();
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < text.size() && text[i + 1].isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        if (!digits)
            out.append({start, i - start});
    }
    return out;
}

QString SpellingSession::word() const
{
    return atEnd() ? QString() : m_text.mid(m_at, m_length);
}

qsizetype SpellingSession::lineStart() const
{
    qsizetype from = m_at;
    // Stops just after the nearest \n or \r, so CRLF and a lone CR both end a line.
    while (from > 0 && m_text[from - 1] != u'\n' && m_text[from - 1] != u'\r')
        --from;
    return from;
}

QString SpellingSession::context() const
{
    if (atEnd())
        return QString();
    const qsizetype from = lineStart();
    qsizetype to = m_at;
    while (to < m_text.size() && m_text[to] != u'\n' && m_text[to] != u'\r')
        ++to;
    return m_text.mid(from, to - from);
}

qsizetype SpellingSession::wordInContext() const
{
    // Example: in "ab\ncd xyz" with the word at 6, the line starts at 3, context() is "cd xyz" and
    // this returns 3.
    return atEnd() ? -1 : m_at - lineStart();
}

void SpellingSession::replaceCurrent(const QString& to)
{
    if (to != word()) {
        m_text.replace(m_at, m_length, to);
        ++m_changes;
    }
    // The length becomes the replacement's, so advance resumes after the new text and never checks
    // it; a replacement equal to the word is not counted in m_changes.
    m_length = to.size();
}

void SpellingSession::change(const QString& to)
{
    if (atEnd())
        return;
    replaceCurrent(to);
    advance(m_at + m_length);
}

void SpellingSession::changeAll(const QString& to)
{
    if (atEnd())
        return;
    // Keyed by exact spelling, case included; advance applies it to each later copy before the
    // checker is asked.
    m_changeAll.insert(word(), to);
    change(to);
}

void SpellingSession::ignore()
{
    if (!atEnd())
        advance(m_at + m_length);
}

void SpellingSession::ignoreAll()
{
    if (atEnd())
        return;
    m_ignored.insert(word());
    advance(m_at + m_length);
}

void SpellingSession::add()
{
    if (atEnd())
        return;
    // If addWord throws, advance is skipped and the session stays on the same word.
    m_checker.addWord(word());
    advance(m_at + m_length);
}

void SpellingSession::finish()
{
    m_at = -1;
    m_length = 0;
    m_suggestions.clear();
}

void SpellingSession::advance(qsizetype from)
{
    m_suggestions.clear();
    for (;;) {
        // Split again on every pass, because a replacement shifts every later offset; the first
        // span starting at or after from is the next candidate.
        const QList<Span> spans = words(m_text);
        const Span* next = nullptr;
        for (const Span& s : spans) {
            if (s.start >= from) {
                next = &s;
                break;
            }
        }
        if (!next) {
            finish();
            return;
        }
        const QString w = m_text.mid(next->start, next->length);
        from = next->start + next->length;
        // An ignored word is skipped even when a changeAll entry exists for it, and a changeAll
        // entry applies even to a word the checker would accept.
        if (m_ignored.contains(w))
            continue;
        if (const auto it = m_changeAll.constFind(w); it != m_changeAll.constEnd()) {
            m_at = next->start;
            m_length = next->length;
            replaceCurrent(*it);
            from = m_at + m_length;
            continue;
        }
        if (m_checker.isCorrect(w))
            continue;
        m_at = next->start;
        m_length = next->length;
        m_suggestions = m_checker.suggestions(w);
        return;
    }
}
