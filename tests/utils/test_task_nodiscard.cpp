// Every function of the program that returns a task is [[nodiscard]]: a task nobody awaits or
// hands to spawn() loses its exceptions without a trace. The reader is first checked on small
// snippets, then run over app/ and runner/.

#include "app_fixture.h"
#include "source_files.h"

#include <QSet>
#include <QtTest>

using namespace orvo;

namespace {

struct TaskFunction {
    int line = 0;
    QString name;  // as written: "load", "ApiClient::get"
    bool marked = false;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The end of the template argument list that opens at `open` (a '<'), just past its '>'; -1 when
// it does not close.
qsizetype pastTemplateArguments(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == QLatin1Char('<'))
            ++depth;
        else if (code[i] == QLatin1Char('>') && --depth == 0)
            return i + 1;
    }
    return -1;
}

qsizetype skipBlanks(const QString& code, qsizetype at)
{
    while (at < code.size() && code[at].isSpace())
        ++at;
    return at;
}

// What stands before `at` back to the end of the previous declaration or statement: the place of
// attributes, "static", "virtual" and template heads.
QString declarationHead(const QString& code, qsizetype at)
{
    qsizetype from = at;
    while (from > 0) {
        const QChar c = code[from - 1];
        const bool scope = c == QLatin1Char(':') && ((from >= 2 && code[from - 2] == QLatin1Char(':'))
                                                     || (from < code.size() && code[from] == QLatin1Char(':')));
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || (c == QLatin1Char(':') && !scope))
            break;
        --from;
    }
    return code.mid(from, at - from);
}

// The functions declared or defined in `source` with QCoro::Task as their result. Variables,
// std::function types and lambdas are not functions and are left out.
QList<TaskFunction> taskFunctions(const QString& source)
{
    const QString code = test::blankOut(source, true);
    const QString task = QStringLiteral("QCoro::Task<");
    QList<TaskFunction> found;
    for (qsizetype at = code.indexOf(task); at >= 0; at = code.indexOf(task, at + 1)) {
        if (at > 0 && (isNameChar(code[at - 1]) || code[at - 1] == QLatin1Char(':')))
            continue;
        const qsizetype afterType = pastTemplateArguments(code, at + task.size() - 1);
        if (afterType < 0)
            continue;
        qsizetype nameStart = skipBlanks(code, afterType);
        qsizetype nameEnd = nameStart;
        while (nameEnd < code.size() && (isNameChar(code[nameEnd]) || code[nameEnd] == QLatin1Char(':')))
            ++nameEnd;
        if (nameEnd == nameStart || !code[nameStart].isLetter())
            continue;
        if (skipBlanks(code, nameEnd) >= code.size() || code[skipBlanks(code, nameEnd)] != QLatin1Char('('))
            continue;
        const bool marked = declarationHead(code, at).contains(QLatin1String("[[nodiscard]]"));
        found.append({test::lineAt(code, at), code.mid(nameStart, nameEnd - nameStart), marked});
    }
    return found;
}

// The task functions of `files` that are not [[nodiscard]]. A definition in a .cpp file counts
// as marked when it defines a member (its class declares it) or a function a header declares
// with the mark.
QStringList unmarked(const QList<test::SourceFile>& files)
{
    QSet<QString> markedInHeaders;
    for (const test::SourceFile& file : files) {
        if (!file.path.endsWith(QLatin1String(".h")))
            continue;
        for (const TaskFunction& f : taskFunctions(file.text)) {
            if (f.marked)
                markedInHeaders.insert(f.name);
        }
    }
    QStringList problems;
    for (const test::SourceFile& file : files) {
        const bool definitions = file.path.endsWith(QLatin1String(".cpp"));
        for (const TaskFunction& f : taskFunctions(file.text)) {
            if (f.marked || (definitions && (f.name.contains(QLatin1String("::")) || markedInHeaders.contains(f.name))))
                continue;
            problems.append(QStringLiteral("%1:%2: %3 returns a task and is not [[nodiscard]]").arg(file.path).arg(f.line).arg(f.name));
        }
    }
    return problems;
}

}  // namespace

class TaskNodiscardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void reader_data()
    {
        QTest::addColumn<QString>("header");  // a .h file
        QTest::addColumn<QString>("source");  // a .cpp file beside it
        QTest::addColumn<QStringList>("unmarked");
        QTest::newRow("marked") << "[[nodiscard]] QCoro::Task<> load();" << "" << QStringList{};
        QTest::newRow("not marked") << "QCoro::Task<> load();" << "" << QStringList{"load"};
        QTest::newRow("marked, static") << "[[nodiscard]] static QCoro::Task<bool> ok(QString a);" << "" << QStringList{};
        QTest::newRow("nested arguments") << "QCoro::Task<std::optional<QList<int>>> pick(QWidget* w);" << ""
                                          << QStringList{"pick"};
        QTest::newRow("template head") << "template <typename R>\n[[nodiscard]] QCoro::Task<std::optional<R>> show(R r)\n{\n}"
                                       << "" << QStringList{};
        QTest::newRow("after an access label") << "class A {\npublic:\n    QCoro::Task<> go();\n};" << ""
                                               << QStringList{"go"};
        QTest::newRow("mark of the line before") << "class A {\n    [[nodiscard]] QCoro::Task<int> one();\n    QCoro::Task<int> two();\n};"
                                                 << "" << QStringList{"two"};
        QTest::newRow("member defined in the source") << "class A {\n    [[nodiscard]] QCoro::Task<> go();\n};"
                                                      << "QCoro::Task<> A::go()\n{\n    co_return;\n}" << QStringList{};
        QTest::newRow("declared function defined in the source") << "[[nodiscard]] QCoro::Task<> load();"
                                                                 << "QCoro::Task<> load() { co_return; }" << QStringList{};
        QTest::newRow("file-local function") << "" << "namespace {\nQCoro::Task<int> helper() { co_return 1; }\n}"
                                             << QStringList{"helper"};
        QTest::newRow("not functions") << "using F = std::function<QCoro::Task<int>(QString a)>;\n"
                                          "std::function<QCoro::Task<>()> after;"
                                       << "QCoro::Task<> t = load();\nauto f = []() -> QCoro::Task<> { co_return; };"
                                       << QStringList{};
        QTest::newRow("comments and texts") << "// QCoro::Task<> old();\nconst char* s = \"QCoro::Task<> x()\";" << ""
                                            << QStringList{};
    }
    void reader()
    {
        QFETCH(QString, header);
        QFETCH(QString, source);
        QFETCH(QStringList, unmarked);
        QStringList names;
        for (const QString& problem : ::unmarked({{QStringLiteral("a.h"), header}, {QStringLiteral("a.cpp"), source}}))
            names.append(problem.section(QLatin1Char(' '), 1, 1));
        QCOMPARE(names, unmarked);
    }

    void programSources()
    {
        QStringList problems;
        int files = 0;
        for (const char* folder : {"app", "runner"}) {
            const QList<test::SourceFile> sources = test::sourceFiles(QStringLiteral(ORVO_SOURCE_DIR "/") + QLatin1String(folder));
            files += int(sources.size());
            problems += unmarked(sources);
        }
        QVERIFY(files > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TaskNodiscardTest)
#include "test_task_nodiscard.moc"
