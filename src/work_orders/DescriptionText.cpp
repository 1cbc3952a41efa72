/*
 * Holds the rules of the work descriptions as plain string functions. typed maps one keystroke.
 * textRule is the clean-up that both leave functions run after trimming blanks: trailing line
 * breaks go, then the chosen case is applied, then, with automatic punctuation, the text is
 * trimmed again and gets a closing full stop. unitFirstMessage only builds its message; showing it
 * is the caller's.
 */
#include "work_orders/DescriptionText.h"

#include <QStringList>

namespace DescriptionText {

namespace {

bool startsPiece(QChar previous)
{
    // The NUL character counts as a break too, so a letter after it is capitalised.
    return previous == u' ' || previous == u'\t' || previous == u'\n' || previous == u'\v' || previous == u'\f'
        || previous == u'\r' || previous == QChar(u'\0');
}

QString properCase(const QString& word)
{
    QString out = word.toLower();
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Every letter after a break starts a piece: "mcdonald\nsmith" becomes "Mcdonald\nSmith".
        if (i == 0 || startsPiece(out[i - 1]))
            out[i] = out[i].toUpper();
    }
    return out;
}

bool endsSentence(const QString& word)
{
    return word.endsWith(u'.') || word.endsWith(u'!') || word.endsWith(u'?');
}

} // namespace

QChar typed(QChar c, Case textCase)
{
    if (textCase == Case::Upper && c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    return c;
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Only U+0020 is trimmed; a tab or line break at either end stops the trim.
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

QString stripTrailingLineBreaks(const QString& text)
{
    QString s = text;
    // Repeats until neither ending is left: "x\r\n\n" loses its LF, then its CRLF, giving "x". A
    // lone trailing CR stays.
    for (;;) {
        if (s.endsWith(QLatin1String("\r\n")))
            s.chop(2);
        else if (s.endsWith(u'\n'))
            s.chop(1);
        else
            return s;
    }
}

QString sentenceCase(const QString& text)
{
    const QStringList words = text.split(u' ');
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool capital = i == 0 || endsSentence(words[i - 1]);
        // The last word gets a blank as well: "hello world. bye" becomes "Hello world. Bye ",
        // which the Auto step then trims to "Hello world. Bye.".
        out += (capital ? properCase(words[i]) : words[i].toLower()) + u' ';
    }
    return out;
}

QString textRule(const QString& text, Case textCase, Punctuation punctuation)
{
    QString s = stripTrailingLineBreaks(text);
    if (textCase == Case::Sentence)
        s = sentenceCase(s);
    else if (textCase == Case::Upper)
        s = trimBlanks(s).toUpper();
    if (punctuation == Punctuation::Auto && !s.isEmpty()) {
        s = trimBlanks(s);
        // Checked again because trimming can empty the text: an empty input comes out of
        // sentenceCase as one blank.
        if (!s.isEmpty() && !endsSentence(s))
            s += u'.';
    }
    return s;
}

Outcome leaveWorkToBeDone(const QString& text, bool addMode, Case textCase, Punctuation punctuation)
{
    const QString s = trimBlanks(text);
    if (s.isEmpty() && !addMode)
        return {s, WorkTime::Message{QStringLiteral("You must type a Work Order description into the Work To Be Completed Text Box."),
                                     QString(), MsgIcon::None}};
    return {textRule(s, textCase, punctuation), std::nullopt};
}

QString leaveWorkCompleted(const QString& text, Case textCase, Punctuation punctuation)
{
    return textRule(trimBlanks(text), textCase, punctuation);
}

std::optional<WorkTime::Message> unitFirstMessage(bool loggedIn, bool addRight, const QString& unitNumber,
                                                  const QString& unitLabel)
{
    // A message is built only when a user is logged in, has the add right and the unit number is
    // empty; any other case gives none.
    if (!loggedIn || !addRight || !unitNumber.isEmpty())
        return std::nullopt;
    return WorkTime::Message{unitLabel + QStringLiteral(" field can not be blank."), QString(), MsgIcon::Information};
}

} // namespace DescriptionText
