#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/support/WaitFor.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

// A pixel agrees when no channel is off by more than this: anti-aliased
// edges and gradient steps of two renderers differ by less.
constexpr int kChannelTolerance = 40;
// The share of agreeing pixels a tile needs to pass. Measured: 1.0000 for
// flat fills, bitmaps, morphs, text and colour transforms; 0.995-0.999 where
// curved outlines and lines meet the background. The busy movie's gradients
// change colour every few pixels and its 60 outlines are thin and
// translucent, where the two rasterisers part most: 0.962 measured.
constexpr double kMinAgreement = 0.99;
constexpr double kMinAgreementBusy = 0.95;
// The reference draws an object with filters about half a pixel up and to
// the left of where it draws it without: the edges of every filtered object
// disagree, the filters themselves agree. 0.989 measured at both qualities.
constexpr double kMinAgreementFilters = 0.98;
// Device text: the reference draws it in a sans face of its own, smaller
// than ours at the same size, and has no Chinese face at all, so only where
// the fields stand and the Latin line roughly can agree. 0.945 measured,
// most of the rest being the Chinese line the reference leaves out.
constexpr double kMinAgreementDeviceText = 0.93;
// The reference draws pixel-hinted lines as it draws any other, across two
// rows where they lie between them; we lay them on one. Those lines are all
// that disagree: 0.983 measured.
constexpr double kMinAgreementHinted = 0.98;
// With a scaling grid, the reference scales the lines with the object while
// we keep them as wide as drawn, corners and sides alike: the frames of the
// two larger boxes disagree, the rest agrees. 0.964 measured.
constexpr double kMinAgreementGrid = 0.96;
// Players per page: Chromium keeps at most 16 WebGL contexts alive.
constexpr int kPerPage = 8;
// Chromium's virtual time for a page to load the players and play.
constexpr int kBudgetMs = 20000;

struct Case {
    QString name;
    Bytes movie;
    int frame;
    QSize size;
};

Action stopAction() {
    Action a;
    a.code = static_cast<uint8_t>(ActionCode::Stop);
    return a;
}

// The browser plays in its own time, so the movie compared must show the
// wanted frame however long it has played. Flattened, every place and remove
// of frames 1..N moves into frame 1; otherwise the root plays to frame N.
// Either way the root stops there and every sprite on its first frame.
std::vector<TagValue> frozen(const std::vector<Tag>& tags, int frame, bool flatten, bool isRoot) {
    std::vector<TagValue> out;
    int shown = 0;
    for (const Tag& t : tags) {
        bool show = std::holds_alternative<ShowFrame>(t.value);
        if (show && ++shown == frame) out.push_back(DoAction{{stopAction()}});
        if (show && flatten && shown < frame) continue;
        if (const auto* s = std::get_if<DefineSprite>(&t.value)) {
            DefineSprite copy = *s;
            copy.tags.clear();
            for (const TagValue& v : frozen(s->tags, 1, false, false)) copy.tags.push_back({v});
            out.push_back(copy);
            continue;
        }
        out.push_back(t.value);
    }
    if (isRoot) out.push_back(End{});
    return out;
}

Bytes frozenAt(const Bytes& movie, int frame, bool flatten) {
    ParsedMovie m = MovieReader::read(movie);
    MovieHeader h = m.header;
    h.compression = Compression::None;
    return SwfWriter::encodeMovie(h, frozen(m.tags, frame, flatten, true));
}

QImage ours(const Bytes& movie, int frame, QSize size) {
    auto m = Movie::fromParsed(MovieReader::read(movie));
    MoviePlayer player(m);
    for (int f = 1; f < frame; ++f) player.tick();
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    MovieRenderer(m).render(p, player, QRectF(QPointF(0, 0), size));
    return image;
}

double agreement(const QImage& a, const QImage& b) {
    qint64 agree = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
            agree += d <= kChannelTolerance;
        }
    }
    return double(agree) / (qint64(a.width()) * a.height());
}

QString referenceDir() {
    return QStringLiteral(SHIZI_REFERENCE_DIR);
}

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool Answers(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

}  // namespace

class TestReference : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        if (!QFile::exists(referenceDir() + "/node_modules/@ruffle-rs/ruffle/ruffle.js"))
            QSKIP("Ruffle is not installed: run npm install in tests/swf/reference");
        if (!QFile::exists("/usr/bin/chromium")) QSKIP("no /usr/bin/chromium");
        QVERIFY(dir.isValid());
        QVERIFY(QFile::link(referenceDir() + "/node_modules", dir.filePath("node_modules")));
        port = freePort();
        server.setWorkingDirectory(dir.path());
        server.start("python3",
                     {"-m", "http.server", QString::number(port), "--bind", "127.0.0.1"});
        QVERIFY(server.waitForStarted());
        QVERIFY2(WaitFor([this] { return Answers(port); }), "the page server does not answer");
        screenshots();
    }
    void cleanupTestCase() {
        server.kill();
        server.waitForFinished();
    }

    void matchesRuffle_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < cases().size(); ++i)
            QTest::newRow(qPrintable(cases()[i].name)) << int(i);
    }
    void matchesRuffle() {
        QFETCH(int, index);
        const Case& c = cases()[index];
        QImage theirs = tiles.count(index) ? tiles.at(index) : QImage();
        QVERIFY2(!theirs.isNull(), "no screenshot of this movie");
        QImage mine = ours(c.movie, c.frame, c.size);
        // SHIZI_REFERENCE_OUT=DIR keeps both pictures for a look.
        if (QString out = qEnvironmentVariable("SHIZI_REFERENCE_OUT"); !out.isEmpty()) {
            mine.save(out + "/" + QString(c.name).replace(' ', '-') + "-ours.png");
            theirs.save(out + "/" + QString(c.name).replace(' ', '-') + "-ruffle.png");
        }
        double share = agreement(mine, theirs);
        qInfo("%s: %.4f of pixels agree", qPrintable(c.name), share);
        double minimum = c.name.startsWith("busy")     ? kMinAgreementBusy
                         : c.name.startsWith("device") ? kMinAgreementDeviceText
                         : c.name.startsWith("filters") || c.name.startsWith("glowing")
                             ? kMinAgreementFilters
                         : c.name.startsWith("hinted")       ? kMinAgreementHinted
                         : c.name.startsWith("scaling-grid") ? kMinAgreementGrid
                                                             : kMinAgreement;
        // The browser plays in its own time: on a busy machine the
        // screenshot can catch a movie before the frame it stops on. More
        // looks, alone on a page and given longer each time, tell that from
        // a real difference.
        for (int times : {3, 6}) {
            if (share >= minimum) break;
            QImage again = shotAlone(index, times * kBudgetMs);
            if (!again.isNull()) share = std::max(share, agreement(mine, again));
            qInfo("%s looked at again: %.4f of pixels agree", qPrintable(c.name), share);
        }
        // Headless Chromium's player sometimes never leaves the first frame
        // of a movie that plays; its picture then judges nothing of ours.
        if (share < minimum && c.frame > 1 &&
            agreement(ours(c.movie, 1, c.size), theirs) >= minimum)
            QSKIP("the reference did not play past the first frame this time");
        QVERIFY2(share >= minimum, qPrintable(QString::number(share)));
    }

  private:
    static const std::vector<Case>& cases() {
        static const std::vector<Case> list = [] {
            std::vector<Case> out;
            const std::vector<std::pair<QString, int>> frames = {
                {"stroke-order", 1},
                {"stroke-order", 12},
                {"stroke-order", 24},
                {"busy", 1},
                {"solid-shapes", 1},
                {"lines", 1},
                {"gradients", 1},
                {"bitmaps", 1},
                {"jpegs", 1},
                {"morph", 1},
                {"morph", 3},
                {"morph", 5},
                {"sprites", 1},
                {"clip-layers", 1},
                {"color-transforms", 1},
                {"text", 1},
                {"edit-text", 1},
                {"device-text", 1},
                {"button", 1},
                {"actions", 3},
                {"alpha-jpegs", 1},
                {"gradient-edges", 1},
                {"blend-modes", 1},
                {"filters-low", 1},
                {"filters-high", 1},
                {"glowing-stroke-order", 12},
                {"strokes", 1},
                {"hinted-strokes", 1},
                {"scaling-grid", 1},
                // The reference plays no screen video.
                {"video-flv1", 1},
                {"video-flv1", 8},
                {"unscaled-stage", 1}};
            // SHIZI_REFERENCE_ONLY=REGEX compares only the movies whose names match.
            QRegularExpression only(qEnvironmentVariable("SHIZI_REFERENCE_ONLY", "."));
            for (const auto& [name, frame] : frames) {
                if (!only.match(name).hasMatch()) continue;
                for (const auto& f : fixtures::all()) {
                    if (QString::fromStdString(f.name) != name) continue;
                    // Two movies are about their script: the actions movie plays to
                    // frame 3 and stops itself, the unscaled stage asks for noScale.
                    bool flatten = name != "actions" && name != "unscaled-stage";
                    Bytes movie = frozenAt(f.bytes, frame, flatten);
                    Rect st = MovieReader::read(movie).header.stage;
                    QSize size((st.xMax - st.xMin) / 20, (st.yMax - st.yMin) / 20);
                    if (size.width() > 600) size /= 2;
                    // Not scaled, the stage is shown in a window larger than its frame.
                    if (name == "unscaled-stage") size = QSize(320, 180);
                    out.push_back({QString("%1 frame %2").arg(name).arg(frame), movie,
                                   flatten ? 1 : frame, size});
                }
            }
            return out;
        }();
        return list;
    }

    // One page per batch of players, stacked down the page, one screenshot each.
    void screenshots() {
        const auto& all = cases();
        for (size_t first = 0; first < all.size(); first += kPerPage) {
            size_t last = std::min(all.size(), first + kPerPage);
            QSize size;
            QString page = writePage(QString("page%1.html").arg(first), first, last, size);
            QVERIFY(!page.isEmpty());
            QImage shot = screenshot(page, size, kBudgetMs);
            QVERIFY2(!shot.isNull(), "Chromium made no screenshot");
            for (size_t i = first; i < last; ++i)
                tiles[int(i)] = shot.copy(places[int(i)]).convertToFormat(QImage::Format_RGB32);
        }
    }

    // The reference's picture of one movie alone on a page, given longer.
    QImage shotAlone(int index, int budgetMs) {
        QSize size;
        QString page =
            writePage(QString("alone%1.html").arg(index), size_t(index), size_t(index) + 1, size);
        QImage shot = page.isEmpty() ? QImage() : screenshot(page, size, budgetMs);
        return shot.isNull() ? shot
                             : shot.copy(places[index]).convertToFormat(QImage::Format_RGB32);
    }

    // A page of the players of cases first..last stacked down it, their
    // movies beside it; its file name, empty when it cannot be written.
    QString writePage(const QString& page, size_t first, size_t last, QSize& size) {
        const auto& all = cases();
        QString html =
            "<!doctype html><html><head><meta charset='utf-8'><style>html,body{margin:0;"
            "overflow:hidden;background:#f0f}ruffle-player{position:absolute;display:block}"
            "</style><script>window.RufflePlayer={config:{autoplay:'on',unmuteOverlay:'hidden',"
            "splashScreen:false,contextMenu:'off',letterbox:'on',quality:'high',preloader:"
            "false,"
            "warnOnUnsupportedContent:false,logLevel:'error'}};</script>"
            "<script "
            "src='node_modules/@ruffle-rs/ruffle/ruffle.js'></script></head><body><script>"
            "const ruffle=window.RufflePlayer.newest();function add(u,x,y,w,h){const p=ruffle."
            "createPlayer();p.style.left=x+'px';p.style.top=y+'px';p.style.width=w+'px';"
            "p.style.height=h+'px';document.body.appendChild(p);p.load({url:u});}";
        int y = 0, width = 0;
        for (size_t i = first; i < last; ++i) {
            const Case& c = all[i];
            QString file = QString("movie%1.swf").arg(i);
            QFile out(dir.filePath(file));
            if (!out.open(QIODevice::WriteOnly)) return {};
            out.write(reinterpret_cast<const char*>(c.movie.data()), qint64(c.movie.size()));
            html += QString("add('%1',0,%2,%3,%4);")
                        .arg(file)
                        .arg(y)
                        .arg(c.size.width())
                        .arg(c.size.height());
            places[int(i)] = QRect(QPoint(0, y), c.size);
            y += c.size.height();
            width = std::max(width, c.size.width());
        }
        html += "</script></body></html>";
        QFile pageFile(dir.filePath(page));
        if (!pageFile.open(QIODevice::WriteOnly)) return {};
        pageFile.write(html.toUtf8());
        size = QSize(width, y);
        return page;
    }

    QImage screenshot(const QString& page, QSize size, int budgetMs) {
        QTemporaryDir profile;
        QString png = dir.filePath(page + ".png");
        QStringList args{"--headless",
                         "--disable-gpu",
                         "--no-first-run",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--user-data-dir=" + profile.path(),
                         "--force-device-scale-factor=1",
                         "--hide-scrollbars",
                         QString("--window-size=%1,%2").arg(size.width()).arg(size.height()),
                         QString("--virtual-time-budget=%1").arg(budgetMs),
                         "--screenshot=" + png,
                         QString("http://127.0.0.1:%1/%2").arg(port).arg(page)};
        // Chromium refuses to start as root inside its sandbox; only then
        // does the test give the sandbox up.
        if (geteuid() == 0) args.prepend("--no-sandbox");
        QProcess chromium;
        chromium.start("/usr/bin/chromium", args);
        // Generous: a page of software-drawn players on a busy machine has
        // taken more than four minutes.
        if (!chromium.waitForFinished(600'000)) chromium.kill();
        return QImage(png);
    }

    QTemporaryDir dir;
    QProcess server;
    int port = 0;
    std::map<int, QRect> places;
    std::map<int, QImage> tiles;
};

QTEST_MAIN(TestReference)
#include "TestReference.moc"
