// Compares IniText with Qt's own INI reader on settings files made at random from the pieces
// that trouble readers (quotes, escapes, line ends, comments, sections, odd bytes), and checks
// that a key saved into each is read back by Qt's reader with every other key as it was.
//
//     fuzz_initext [--seconds N] [--seed S]   (60 seconds, a seed from the clock, unless given)
//
// Stops at the first difference and writes the file that shows it beside the working folder
// (fuzz-initext-failure.ini); prints the number of files compared.
#include "platform/IniText.h"

#include "platform/QtIniReading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Fragments that randomFile joins into lines. Each entry is taken whole, so one line can put
// section headers, key paths, percent and backslash escapes, quotes, separators, line ends and raw
// bytes side by side in any order.
const char* const Pieces[] = {
    "[velmora]", "[VELMORA]", "[General]", "[%General]", "[general]", "[velmora\\startupvalues]", "[velmora/startupvalues]",
    "[%7Evelmora]", "[a\"b]", "[ x ]", "[", "]", "startupvalues\\a", "StartupValues\\A", "startupvalues\\b", "contacts\\name1",
    "%41", "%U00E9", "%", "%4", "%UZZ", "\\", "/", "=", "==", " = ", "\"", "\\\"", ",", " , ", ";", " ; comment", "\\\\",
    "\\x", "\\x4", "\\x41", "\\xFFFFF", "\\0", "\\012", "\\8", "\\n", "\\t", "\\q", "\\?", "\\'", "\\\n", "\\\r\n", "\n", "\r\n",
    "\r", "\n\r", " ", "\t", "  \t ", "value", "Smith", "12", "@", "@@", "@ByteArray(", "@String(", "@Invalid()", "@Rect(1 2 3 4)",
    "@Size(1 2)", "@Point(1)", ")", "(", "\xC3", "\xA9", "\xC3\xA9", "\xE2\x82\xAC", "\xFF", "\xF0\x9F", "\x01", "\x7F",
};

// The same generator state always gives the same bytes, so a seed replays the same sequence of
// files.
QByteArray randomFile(QRandomGenerator& random)
{
    QByteArray text;
    // One file in eight starts with a fixed three-byte prefix.
    if (random.bounded(8) == 0)
        text += "\xEF\xBB\xBF";
    // bounded(low, high) leaves out high, so a file has 1 to 11 lines, and a line has 1 to 7
    // pieces.
    const int lines = int(random.bounded(1, 12));
    for (int l = 0; l < lines; ++l) {
        const int pieces = int(random.bounded(1, 8));
        for (int p = 0; p < pieces; ++p) {
            // One piece in twelve is a single random byte. Of the rest, one in forty is a NUL, so
            // a NUL comes with chance 11/12 × 1/40. All other pieces come from Pieces.
            if (random.bounded(12) == 0)
                text += char(random.bounded(256));
            else if (random.bounded(40) == 0)
                text += '\0';
            else
                text += Pieces[random.bounded(int(std::size(Pieces)))];
        }
        // One line in six ends in CRLF and the others in LF. Pieces can also carry their own CR,
        // LF or escaped line ends in mid-line.
        text += random.bounded(6) == 0 ? "\r\n" : "\n";
    }
    // One file in three loses its last byte. After an LF this leaves no final line end, and after
    // a CRLF it leaves a bare CR.
    if (random.bounded(3) == 0)
        text.chop(1);
    return text;
}

// Values are 0 to 9 characters long. They are drawn from separators, quotes, backslash, control
// characters including NUL, CR and LF, brackets and a few non-ASCII characters, so the save has to
// quote or escape them.
QString randomValue(QRandomGenerator& random)
{
    static const char16_t chars[] = {u'a', u'1', u' ', u'\t', u'"', u'\\', u',', u';', u'=', u'@', u'\n', u'\r', u'\0', u'\x01',
                                     u'(', u')', u'x', u'F', u'\u00E9', u'\u20AC', u'/', u'%', u'[', u']'};
    QString value;
    const int size = int(random.bounded(0, 10));
    for (int i = 0; i < size; ++i)
        value += QChar(chars[random.bounded(int(std::size(chars)))]);
    return value;
}

// Each of the six fixed keys has the same chance. Several of them match section and key names
// spelled in Pieces, so saves often land on keys the file already holds.
QString randomKey(QRandomGenerator& random)
{
    static const char* const keys[] = {"velmora/startupvalues/a", "velmora/startupvalues/b", "velmora/contacts/name1",
                                       "velmora/startupvalues/new key", "~velmora/downloadready/download", "velmora/x"};
    return QString::fromLatin1(keys[random.bounded(int(std::size(keys)))]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    qint64 seconds = 60;
    quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch());
    const QStringList args = app.arguments();
    // Arguments are read as name/value pairs after the program name. Unknown names are skipped,
    // and a trailing name with no value is left for the check below.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--seconds"))
            seconds = args.at(i + 1).toLongLong();
        else if (args.at(i) == QLatin1String("--seed"))
            seed = args.at(i + 1).toUInt();
    }
    // args counts the program name, so an even size means an option lacks its value. A value that
    // toLongLong cannot read gives 0 seconds and is refused too. Exit code 2 marks bad usage, and
    // 1 marks a difference.
    if (args.size() % 2 == 0 || seconds <= 0) {
        out << "usage: fuzz_initext [--seconds N] [--seed S]\n";
        return 2;
    }
    QRandomGenerator random(seed);
    // Each compared file gets its own name (f0.ini, f1.ini, ...) in a folder that is removed when
    // dir goes out of scope.
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    qint64 files = 0, refused = 0;
    while (t.elapsed() < seconds * 1000) {
        const QByteArray bytes = randomFile(random);
        bool saved = false;
        // Returns a description of the first difference, or an empty string when the two readers
        // agree. saved is false when IniText refused the save.
        const QString wrong = QtIniReading::checkReadAndSave(bytes, randomKey(random), randomValue(random),
                                                              dir.filePath(QStringLiteral("f%1.ini").arg(files)), &saved);
        // Counted before the report, so the reported file number starts at 1.
        ++files;
        refused += saved ? 0 : 1;
        if (!wrong.isEmpty()) {
            // A relative path, so the file lands in the current working folder and replaces any
            // earlier failure file.
            QFile f(QStringLiteral("fuzz-initext-failure.ini"));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            out << "seed " << seed << ", file " << files << ": " << wrong << "\n(the file: fuzz-initext-failure.ini)\n";
            return 1;
        }
    }
    out << "seed " << seed << ": " << files << " files read alike by IniText and Qt's reader in " << seconds << " s; " << refused
        << " saves refused (a line that would take the key in), each leaving its text as it was\n";
    return 0;
}
