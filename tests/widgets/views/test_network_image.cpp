// Network images: only http and https are fetched, and the access token goes to the program's own
// server only, on every hop of a redirect; a list's image cache fetches each address once.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/network_image_loader.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace orvo;

namespace {

// Another host: answers every request with one canned reply and keeps the request heads.
class OtherHost : public QObject {
public:
    OtherHost()
    {
        // The handlers run in the test's own event loop, so this host answers only while a test
        // waits or processes events.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request head can arrive in pieces. They are gathered per socket until the
                    // blank line that ends the head; a first piece "GET /pic.png HT" is kept and
                    // nothing is answered yet.
                    m_pending[socket] += socket->readAll();
                    if (!m_pending[socket].contains("\r\n\r\n"))
                        return;
                    // take() also drops the socket's entry, so no finished request stays in the
                    // map. Latin-1 turns each byte into one character.
                    heads.append(QString::fromLatin1(m_pending.take(socket)));
                    // The reply is read at this moment, so a test may replace it after
                    // construction as long as it does so before loading.
                    socket->write(reply);
                    // Closing waits until the written bytes have gone out, so the reply is not cut
                    // short.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port. Listening begins within this call, so url()
        // gives a usable address as soon as the object exists.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    // The path is put in last, so a percent sign in it is not taken for a placeholder.
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }

    static QByteArray pngReply()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before it is encoded.
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png.size())
            + "\r\nConnection: close\r\n\r\n" + png;
    }

    // The location goes out as given, with no check of its scheme, which lets a test point the
    // client at a file address or back at this host.
    static QByteArray redirectTo(const QString& location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location.toLatin1() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    QByteArray reply = pngReply();
    // One entry for each complete request, in the order answered, so its size is the number of
    // fetches that reached this host.
    QStringList heads;

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// The leading line break ties the match to the start of a header line: "Authorization: x" counts,
// "Proxy-Authorization: x" does not. Header names ignore case, and so does the search.
bool carriesAuthorization(const QString& head) { return head.contains(QStringLiteral("\nauthorization:"), Qt::CaseInsensitive); }

}  // namespace

class NetworkImageTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // An image kept from an earlier test could be shown without a request, and the tests that
        // count requests would then fail.
        NetworkImageLoader::clearCache();
    }

    void requests_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<bool>("authorized");
        QTest::newRow("own server path") << "/uploads/products/1.jpg" << true << true;
        // ORIGIN is a placeholder that requests() replaces with the address of the running server.
        QTest::newRow("own server address") << "ORIGIN/uploads/products/1.jpg" << true << true;
        // Port 1 makes this a different origin on the same machine: a matching host name alone
        // must not earn the token. These rows only build requests and send none, so nothing has to
        // listen there.
        QTest::newRow("other port of the same host") << "http://127.0.0.1:1/x.png" << true << false;
        QTest::newRow("other host") << "https://images.example.com/x.png" << true << false;
        QTest::newRow("file") << "file:///etc/hostname" << false << false;
        QTest::newRow("ftp") << "ftp://example.com/x.png" << false << false;
        QTest::newRow("script") << "javascript:alert(1)" << false << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false << false;
    }

    void requests()
    {
        QFETCH(QString, source);
        QFETCH(bool, fetched);
        QFETCH(bool, authorized);
        source.replace(QStringLiteral("ORIGIN"), m_server.origin());
        // resolve() makes a full address out of a bare path, and requestFor() answers with no
        // value for a scheme that is refused. The authorized column is therefore compared only for
        // rows that yield a request.
        const std::optional<QNetworkRequest> request = NetworkImageLoader::requestFor(NetworkImageLoader::resolve(source));
        QCOMPARE(request.has_value(), fetched);
        if (request)
            QCOMPARE(request->hasRawHeader("Authorization"), authorized);
    }

    void ownServerImagesLoadWithTheToken()
    {
        NetworkImage image;
        image.setSource(QStringLiteral("/uploads/products/2.jpg"));
        QTRY_COMPARE(image.loader()->status(), NetworkImageLoader::Status::loaded);
        // The size shows that the bytes were decoded into a picture, not merely received.
        QCOMPARE(image.loader()->image().size(), QSize(96, 96));
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/uploads/products/2.jpg"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().value("headers").toObject().value("Authorization").toString().startsWith(QStringLiteral("Bearer ")));
    }

    void otherHostsGetNoCredentials()
    {
        OtherHost other;
        NetworkImageLoader loader;
        test::runTask(loader.load(other.url(QStringLiteral("/pic.png"))));
        QCOMPARE(loader.status(), NetworkImageLoader::Status::loaded);
        QCOMPARE(other.heads.size(), 1);
        QVERIFY2(!carriesAuthorization(other.heads.first()), qPrintable(other.heads.first()));
    }

    void everyRedirectHopIsCheckedAgain()
    {
        // Another host sends the client to the own server: only that hop carries the token.
        OtherHost other;
        other.reply = OtherHost::redirectTo(m_server.origin() + QStringLiteral("/uploads/products/3.jpg"));
        NetworkImageLoader loader;
        test::runTask(loader.load(other.url(QStringLiteral("/go"))));
        QCOMPARE(loader.status(), NetworkImageLoader::Status::loaded);
        QVERIFY(!carriesAuthorization(other.heads.first()));
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/uploads/products/3.jpg"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().value("headers").toObject().contains(QStringLiteral("Authorization")));
    }

    void redirectsToOtherSchemesAreNotFollowed()
    {
        OtherHost other;
        other.reply = OtherHost::redirectTo(QStringLiteral("file:///etc/hostname"));
        NetworkImageLoader loader;
        test::runTask(loader.load(other.url(QStringLiteral("/go"))));
        QCOMPARE(loader.status(), NetworkImageLoader::Status::failed);
        QVERIFY(loader.image().isNull());
    }

    void endlessRedirectsEnd()
    {
        OtherHost other;
        other.reply = OtherHost::redirectTo(other.url(QStringLiteral("/again")));
        NetworkImageLoader loader;
        test::runTask(loader.load(other.url(QStringLiteral("/go"))));
        QCOMPARE(loader.status(), NetworkImageLoader::Status::failed);
        // The first request is not a redirect, so the host sees one more request than the limit; a
        // limit of 3 would give 4 heads.
        QCOMPARE(other.heads.size(), NetworkImageLoader::kMaxRedirects + 1);
    }

    void failuresShowTheFallback_data()
    {
        QTest::addColumn<QString>("source");
        // The three rows fail at different points: the server has no such file, the answer does
        // not decode as an image, and the address is refused before anything is sent.
        QTest::newRow("missing file") << "/uploads/products/99999.jpg";
        QTest::newRow("not an image") << "/api/v1/app/ping";
        QTest::newRow("refused scheme") << "file:///etc/hostname";
    }

    void failuresShowTheFallback()
    {
        QFETCH(QString, source);
        NetworkImageLoader loader;
        test::runTask(loader.load(source));
        QCOMPARE(loader.status(), NetworkImageLoader::Status::failed);
    }

    void aNewerSourceWins()
    {
        NetworkImageLoader loader;
        // The delay keeps the first answer under way while the source changes; without it the
        // answer could come too early to test anything.
        m_server.control(QStringLiteral("delay-next"), {{"path", "/uploads/products/4.jpg"}, {"ms", 400}});
        // The spy has to be in place before the load starts. It watches the network manager and
        // not the loader, since the loader should show no sign of the late answer.
        QSignalSpy answered(&ApiClient::instance().network(), &QNetworkAccessManager::finished);
        loader.setSource(QStringLiteral("/uploads/products/4.jpg"));
        loader.setSource(QString());
        QCOMPARE(loader.status(), NetworkImageLoader::Status::empty);
        QVERIFY(answered.wait());  // the older source's image has arrived
        QCoreApplication::processEvents();  // and reached the loader
        QCOMPARE(loader.status(), NetworkImageLoader::Status::empty);
        QVERIFY(loader.image().isNull());
    }

    // Every row, cell and avatar showing one photo shares one fetch of it: the own server's with
    // the token, another host's without; a blank address fetches nothing.
    void aListFetchesEachPhotoOnce()
    {
        OtherHost other;
        const QString own = QStringLiteral("/uploads/avatar-7.png");
        const QString elsewhere = other.url(QStringLiteral("/face.png"));
        NetworkImageCache photos;
        QSignalSpy arrived(&photos, &NetworkImageCache::changed);
        InitialsAvatar first(QStringLiteral("Ani Petrosyan"));
        InitialsAvatar second(QStringLiteral("Ani Petrosyan"));
        // Asking for an image starts its fetch and returns a null image until the photo is there.
        QVERIFY(photos.image(own).isNull());  // asked for, not there yet
        photos.showOn(&first, own);
        // Blanks around an address are ignored, so this joins the fetch already under way; the
        // next line checks that both spellings share one loader.
        photos.showOn(&second, QStringLiteral("  ") + own + QStringLiteral(" "));
        QCOMPARE(photos.loader(own), photos.loader(own + QStringLiteral(" ")));
        QVERIFY(photos.image(elsewhere).isNull());
        // A blank address does not undo the earlier call: the first avatar is still expected to
        // receive its photo below.
        photos.showOn(&first, QString());
        QCOMPARE(photos.loader(QStringLiteral("  ")), nullptr);

        QTRY_VERIFY(!second.image().isNull());
        QVERIFY(!first.image().isNull());
        QTRY_VERIFY(!photos.image(elsewhere).isNull());
        QVERIFY(!photos.image(own).isNull());
        // By now the photo has been asked for through image(), showOn() and loader(), several
        // times over, and the server has still seen one request.
        QCOMPARE(test::requestsTo(m_server, own).size(), 1);
        QCOMPARE(other.heads.size(), 1);
        QVERIFY(!carriesAuthorization(other.heads.first()));
        QVERIFY(test::requestsTo(m_server, own).first().value("headers").toObject().contains(QStringLiteral("Authorization")));
        // The signal carries the trimmed address, which tells a listener which photo arrived.
        QVERIFY(arrived.contains(QVariantList{own}));

        // An avatar made after the photo arrived shows it at once, without another fetch.
        InitialsAvatar later(QStringLiteral("Ani Petrosyan"));
        photos.showOn(&later, own);
        QVERIFY(!later.image().isNull());
        QCOMPARE(test::requestsTo(m_server, own).size(), 1);
    }
};

QTEST_MAIN(NetworkImageTest)
#include "test_network_image.moc"
