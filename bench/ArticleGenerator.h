#pragma once

#include <QString>

// Writes knowledge-base articles into an installation folder: subjects and categories of a
// maintenance office, bodies of a few hundred to a few thousand characters, dates spread over
// the years up to today. A rare word ("zirconium") stands in about one article in a thousand.
struct ArticleGeneratorOptions
{
    QString folder;        // laid out by the installation-folder maker when needed
    int count = 100;
    quint32 seed = 20261215;
    // Two more articles after the others, their bodies this many megabytes (0: none): the
    // subject LongSubject with lines as long as the other bodies' lines, and LongParagraphSubject
    // with the same text in one paragraph.
    int longMegabytes = 0;
};

namespace ArticleGenerator {

inline constexpr auto RareWord = "zirconium";
inline constexpr auto CommonWord = "valve";
inline constexpr auto LongSubject = "Building manual, every system";
inline constexpr auto LongParagraphSubject = "Building manual, pasted in one paragraph";

// Raises VbError when the folder cannot be made or its work.mdb already holds articles.
void generate(const ArticleGeneratorOptions& options);

// One paragraph of `size` characters, sentences with blanks between, as the body box's benches type in.
inline QString paragraph(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
    return text.left(size);
}

} // namespace ArticleGenerator
