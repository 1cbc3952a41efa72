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
    // One more article after the others, its body this many megabytes (0: none): the subject
    // LongSubject, its lines as long as the other bodies' lines.
    int longMegabytes = 0;
};

namespace ArticleGenerator {

inline constexpr auto RareWord = "zirconium";
inline constexpr auto CommonWord = "valve";
inline constexpr auto LongSubject = "Building manual, every system";

// Raises VbError when the folder cannot be made or its work.mdb already holds articles.
void generate(const ArticleGeneratorOptions& options);

} // namespace ArticleGenerator
