// Every path the README and the docs name is there for the reader who ran the commands they
// give: a file of the repository exists, and a program in a build folder is one that the command
// making that folder builds (scripts/run makes build-release, scripts/test makes build).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace {

QString repository()
{
    return QFileInfo(TestEnvironment::sourceDataFolder()).absolutePath();
}

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList documents()
{
    QStringList files = {QStringLiteral("README.md"), QStringLiteral("bench/README.md")};
    for (const QString &name : QDir(repository() + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files))
        files << QStringLiteral("docs/") + name;
    return files;
}

// The paths a document names: words that begin with one of the repository's folders or a build
// folder, without a placeholder ("bench_<name>") and without the sentence's end.
QStringList pathsIn(const QString &text)
{
    static const QRegularExpression path(
        QStringLiteral("(?<![\\w/.-])((?:build(?:-release)?|scripts|tools|data|src|tests|docs|bench)/[\\w./+-]*)"));
    QStringList paths;
    for (auto it = path.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype end = match.capturedEnd(1);
        const QChar after = end < text.size() ? text.at(end) : QChar();
        if (after == QLatin1Char('<') || after == QLatin1Char('*'))
            continue;
        QString found = match.captured(1);
        while (found.endsWith(QLatin1Char('.')) || found.endsWith(QLatin1Char(',')))
            found.chop(1);
        paths << found;
    }
    paths.removeDuplicates();
    return paths;
}

// Why the path is not there after the documents' commands; empty when it is.
QString missing(const QString &path)
{
    const QString root = repository();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString folder = parts.value(0);
    if (folder != QLatin1String("build") && folder != QLatin1String("build-release"))
        return QFileInfo::exists(root + QLatin1Char('/') + path) ? QString() : QStringLiteral("no such file in the repository");
    if (parts.size() == 1)
        return {};
    const QString kind = parts.value(1);
    if (kind == QLatin1String("tools") && parts.size() == 4) {
        const QString made = textOf(root + QStringLiteral("/tools/") + parts.at(2) + QStringLiteral("/CMakeLists.txt"));
        if (!made.contains(QStringLiteral("add_executable(") + parts.at(3)))
            return QStringLiteral("tools/%1 builds no %2").arg(parts.at(2), parts.at(3));
        // scripts/run builds only the targets it names; scripts/test builds them all.
        static const QRegularExpression targets(QStringLiteral("--target ([^\\n]*)"));
        const QStringList built = targets.match(textOf(root + QStringLiteral("/scripts/run"))).captured(1).split(QLatin1Char(' '));
        if (folder == QLatin1String("build-release") && !built.contains(parts.at(3)))
            return QStringLiteral("scripts/run does not build %1").arg(parts.at(3));
        return {};
    }
    if (kind == QLatin1String("bench") && parts.size() == 3 && parts.at(2).startsWith(QLatin1String("bench_")))
        return QFileInfo::exists(root + QStringLiteral("/bench/") + parts.at(2).mid(6) + QStringLiteral(".cpp")) ? QString()
                                                                                                              : QStringLiteral("no such benchmark");
    if (kind == QLatin1String("bench") && parts.size() == 2)
        return {};
    if (path == QLatin1String("build-release/src/App/vendrel") || path == QLatin1String("build/src/App/vendrel"))
        return {};
    return QStringLiteral("no command named makes it");
}

TEST(DocumentedPaths, EveryPathTheDocumentsNameIsThereAfterTheirCommands)
{
    int named = 0;
    for (const QString &document : documents()) {
        const QString text = textOf(repository() + QLatin1Char('/') + document);
        ASSERT_FALSE(text.isEmpty()) << document.toStdString();
        for (const QString &path : pathsIn(text)) {
            ++named;
            const QString why = missing(path);
            EXPECT_TRUE(why.isEmpty()) << document.toStdString() << " names " << path.toStdString() << ": " << why.toStdString();
        }
    }
    EXPECT_GT(named, 10) << "the documents name the paths of the first truck, the benchmarks and the tools";
}

// The path checks themselves: what a reader meets that is not there.
TEST(DocumentedPaths, APathNoCommandMakesIsFound)
{
    EXPECT_FALSE(missing(QStringLiteral("build-release/tools/indicator-sim/vendrel-indicator-sim")).size()) << "scripts/run builds it";
    EXPECT_FALSE(missing(QStringLiteral("build/tools/scale-probe/vendrel-scale-probe")).size()) << "scripts/test builds every tool";
    EXPECT_EQ(missing(QStringLiteral("build-release/tools/scale-probe/vendrel-scale-probe")), QStringLiteral("scripts/run does not build vendrel-scale-probe"));
    EXPECT_EQ(missing(QStringLiteral("build/tools/indicator-sim/vendrel-no-such")), QStringLiteral("tools/indicator-sim builds no vendrel-no-such"));
    EXPECT_EQ(missing(QStringLiteral("build-release/bench/bench_NoSuchPath")), QStringLiteral("no such benchmark"));
    EXPECT_EQ(missing(QStringLiteral("docs/no-such.md")), QStringLiteral("no such file in the repository"));
    EXPECT_EQ(pathsIn(QStringLiteral("run `build/bench/bench_<name>` or build-release/bench/bench_PostTickets.")),
              QStringList{QStringLiteral("build-release/bench/bench_PostTickets")});
}

} // namespace
