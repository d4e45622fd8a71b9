// Saving a server file: the name the dialog is offered, the file written only where the dialog
// says, and every failure handed back to the caller as the text to show.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/save_server_file.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

#define L QStringLiteral

// A file that cannot be opened reads as empty, so comparing the result with non-empty bytes also
// proves that the file exists.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class SaveServerFileTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Only fileDialogs is filled in, by init(); the other members are not set here.
    test::Fakes m_fakes;
    // One folder for the whole class, which is why init() has to empty it between runs.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // QtTest calls this before each data row as well as before each plain test, so rows cannot see
    // one another's files or dialog counts.
    void init()
    {
        // English is needed because the failure texts are compared word for word.
        QVERIFY(test::resetInEnglish(m_server));
        // Must come after the reset, which registers new fakes: a pointer fetched earlier would
        // belong to the previous run. The cast holds because the registered service is the fake at
        // this point.
        m_fakes.fileDialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QVERIFY(m_dir.isValid());
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
    }

    // The first of the caller's name, the server's and the fallback that is left usable once
    // reduced to a safe base name.
    void proposedNames_data()
    {
        QTest::addColumn<QString>("suggested");
        // A QVariant keeps "no name" apart from "an empty name": QVariant() is invalid, while
        // QVariant(QString()) is valid and holds an empty string.
        QTest::addColumn<QVariant>("server");  // invalid: the server gave no name
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("proposed");
        const QVariant none;
        QTest::newRow("the caller's name first") << "price-list.pdf" << QVariant(L("server.pdf")) << "file" << "price-list.pdf";
        QTest::newRow("folders dropped") << "../../etc/passwd" << none << "file" << "passwd";
        // Backslashes count as separators whatever platform the test runs on.
        QTest::newRow("windows folders dropped") << "C:\\Users\\x\\report.csv" << none << "file" << "report.csv";
        QTest::newRow("hidden name shown") << ".bashrc" << none << "file" << "bashrc";
        // U+202E makes the text after it display from right to left, so this name would look like
        // "invoiceexe.pdf". With the character dropped, the real .exe ending is visible.
        QTest::newRow("direction override dropped") << QString(L("invoice\u202Efdp.exe")) << none << "file" << "invoicefdp.exe";
        QTest::newRow("nothing usable: the server's") << "..." << QVariant(L("log.csv")) << "file" << "log.csv";
        QTest::newRow("no caller's name: the server's") << "" << QVariant(L("log.csv")) << "file" << "log.csv";
        QTest::newRow("empty server name: the fallback") << "" << QVariant(QString()) << "export.csv" << "export.csv";
        QTest::newRow("no name at all: the fallback") << "" << none << "export.csv" << "export.csv";
        QTest::newRow("the fallback reduced as well") << "" << none << "../x/.export.csv" << "export.csv";
        // "/" and ".." both reduce to nothing and the fallback is empty, so the built-in last
        // resort "download" is used.
        QTest::newRow("nothing anywhere") << "/" << QVariant(L("..")) << "" << "download";
    }
    void proposedNames()
    {
        QFETCH(QString, suggested);
        QFETCH(QVariant, server);
        QFETCH(QString, fallback);
        QFETCH(QString, proposed);
        // An invalid variant becomes nullopt; an empty but valid one becomes an optional holding
        // an empty string, and both must lead to the fallback.
        const std::optional<QString> serverName = server.isValid() ? std::optional<QString>(server.toString()) : std::nullopt;
        QCOMPARE(proposedFileName(suggested, serverName, fallback), proposed);
    }

    // The dialog gets the caller's title, file types and the proposed name; the file holds the
    // server's bytes exactly; the session travels with both kinds of download.
    void savesWhereTheDialogSays_data()
    {
        QTest::addColumn<bool>("outsideApi");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cd");  // the server's content-disposition ("" none)
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("proposed");
        // Empty means that the exact content is not compared, only that the file starts as a PNG
        // does.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray csv("id,name\n1,Anna\n");
        // The name from the header is reduced like any other: "../orders.csv" is offered as
        // "orders.csv".
        QTest::newRow("export: the server's name") << false << "/files/download" << "attachment; filename=\"../orders.csv\""
                                                   << "" << "orders.csv" << csv;
        QTest::newRow("export: no name from the server") << false << "/files/download" << "" << "" << "export.csv" << csv;
        QTest::newRow("export: the caller's name wins") << false << "/files/download" << "attachment; filename=\"orders.csv\""
                                                        << "mine.csv" << "mine.csv" << csv;
        QTest::newRow("file outside the interface") << true << "/uploads/private/scan.png" << "" << "../scan.png" << "scan.png"
                                                    << QByteArray();
    }
    void savesWhereTheDialogSays()
    {
        QFETCH(bool, outsideApi);
        QFETCH(QString, path);
        QFETCH(QString, cd);
        QFETCH(QString, suggested);
        QFETCH(QString, proposed);
        QFETCH(QByteArray, bytes);
        // Differs from every proposed name, so a file found here shows that the dialog's answer
        // decided the place, not the proposal.
        const QString target = m_dir.filePath(L("chosen.bin"));
        m_fakes.fileDialogs->nextSave = target;
        SaveServerFileOptions options;
        options.source = outsideApi ? ServerFileSource::outsideApi : ServerFileSource::api;
        if (!cd.isEmpty())
            options.query = QueryMap{{L("cd"), cd}};
        options.title = L("Export the orders");
        options.suggestedName = suggested;
        options.fallbackName = L("export.csv");
        options.filters = {L("CSV (*.csv)")};
        const SavedServerFile saved = test::runTask(saveServerFile(path, options));

        QVERIFY2(!saved.failure, qPrintable(saved.failure.value_or(QString())));
        QCOMPARE(saved.path, std::optional<QString>(target));
        QCOMPARE(m_fakes.fileDialogs->opened, 1);
        QCOMPARE(m_fakes.fileDialogs->lastSaveTitle, L("Export the orders"));
        QCOMPARE(m_fakes.fileDialogs->lastSaveFilters, QStringList{L("CSV (*.csv)")});
        QCOMPARE(m_fakes.fileDialogs->lastSuggestedName, proposed);
        const QByteArray written = contentsOf(target);
        if (bytes.isEmpty())
            QVERIFY(written.startsWith("\x89PNG"));
        else
            QCOMPARE(written, bytes);
        // Interface paths are given without their prefix: "/files/download" is logged as
        // "/api/v1/files/download", while "/uploads/private/scan.png" is logged unchanged.
        const QString fullPath = outsideApi ? path : L("/api/v1") + path;
        const QList<QJsonObject> sent = test::requestsTo(m_server, fullPath);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().value(L("headers")).toObject().value(L("Authorization")).toString().startsWith(L("Bearer ")));
    }

    void cancelledDialogWritesNothing()
    {
        // An empty path is how the fake dialog answers a cancel.
        m_fakes.fileDialogs->nextSave.clear();
        SaveServerFileOptions options;
        options.fallbackName = L("export.csv");
        const SavedServerFile saved = test::runTask(saveServerFile(L("/files/download"), options));
        QCOMPARE(m_fakes.fileDialogs->opened, 1);
        QVERIFY(!saved.path);
        QVERIFY(!saved.failure);  // a cancel is no failure: nothing to show
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }

    // Nothing throws: the caller gets the text to show, and no file is left behind.
    void failuresReachTheCaller_data()
    {
        QTest::addColumn<bool>("outsideApi");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");  // of /files/download ("" a good answer)
        QTest::addColumn<QString>("target");  // under the test's folder
        QTest::addColumn<bool>("dialogs");    // a save dialog is registered
        // Shows how far the save got: 0 when the download failed before the user was asked, 1 when
        // the dialog had answered and writing failed.
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused download") << false << "/files/download" << "status=404" << "x.csv" << true << 0
                                          << "File not found";
        QTest::newRow("server trouble") << false << "/files/download" << "status=502&plain=1" << "x.csv" << true << 0
                                        << "Download failed (HTTP 502)";
        QTest::newRow("missing attachment") << true << "/uploads/communications/nope.pdf" << "" << "x.pdf" << true << 0
                                            << "Download failed (HTTP 404)";
        // The "gone" folder is not created on the way either, or the final check for an empty
        // folder would fail.
        QTest::newRow("folder that does not exist") << false << "/files/download" << "" << "gone/x.csv" << true << 1 << "Error";
        QTest::newRow("no save dialog") << false << "/files/download" << "" << "x.csv" << false << 0 << "Error";
    }
    void failuresReachTheCaller()
    {
        QFETCH(bool, outsideApi);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, target);
        QFETCH(bool, dialogs);
        QFETCH(int, opened);
        QFETCH(QString, failure);
        m_fakes.fileDialogs->nextSave = m_dir.filePath(target);
        // Comes after nextSave is set, and the dialog count below is skipped for this row, so the
        // fake is not touched once it is unregistered. The next init() registers a new one.
        if (!dialogs)
            platform::Registry::registerFileDialogs(nullptr);
        SaveServerFileOptions options;
        options.source = outsideApi ? ServerFileSource::outsideApi : ServerFileSource::api;
        if (!query.isEmpty()) {
            QueryMap q;
            // Splits "status=502&plain=1" into status = 502 and plain = 1. The value is everything
            // after the first "=", so a further "=" would stay in it.
            for (const QString& pair : query.split(QLatin1Char('&')))
                q.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
            options.query = q;
        }
        const SavedServerFile saved = test::runTask(saveServerFile(path, options));
        QCOMPARE(saved.failure, std::optional<QString>(failure));
        QVERIFY(!saved.path);
        if (dialogs)
            QCOMPARE(m_fakes.fileDialogs->opened, opened);
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }

    // A page closed while its file was on the way asks nothing and reports nothing.
    void noDialogOnceTheCallerIsGone()
    {
        // A usable path is planted although no dialog is expected: if one did open, a file would
        // be written and the last check would fail as well.
        m_fakes.fileDialogs->nextSave = m_dir.filePath(L("x.csv"));
        auto* owner = new QObject;
        LoadGuard guard(owner);
        SaveServerFileOptions options;
        options.ticket = guard.current();
        // A QCoro task starts running when it is called, not when it is awaited, so the download
        // is already under way when the owner is deleted on the next line. Deleting the owner
        // before this call would test a different case.
        QCoro::Task<SavedServerFile> saving = saveServerFile(L("/files/download"), options);
        delete owner;
        const SavedServerFile saved = test::runTask(std::move(saving));
        QVERIFY(!saved.path);
        QVERIFY(!saved.failure);
        QCOMPARE(m_fakes.fileDialogs->opened, 0);
        // The one logged request proves that the download did start, so the missing dialog is due
        // to the owner's end and not to a save that never began.
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/files/download")).size(), 1);
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }
};

QTEST_MAIN(SaveServerFileTest)
#include "test_save_server_file.moc"
