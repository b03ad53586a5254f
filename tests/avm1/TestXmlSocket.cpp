// XMLSocket over a connection the test plays the other end of: messages end
// at zero bytes whatever the chunks they come in, the movie's handlers hear
// connect, data and the peer's hang-up, and the movie's own close ends it.
#include <QtTest>
#include <deque>

#include "platform/swf/avm1/Vm.h"
#include "tests/avm1/NoStageHost.h"

using namespace swf::avm1;

namespace {
// What passes between the movie and the test's end of the line.
struct Wire {
    QByteArray sent;                // by the movie
    std::deque<QByteArray> chunks;  // to the movie, one each time it looks
    bool hangUp = false;            // once the chunks are given
    bool closed = false;            // by the movie
};

class TestPeer : public SocketPeer {
  public:
    explicit TestPeer(Wire& wire) : wire_(wire) {}
    void receive(const QByteArray& bytes) override { wire_.sent += bytes; }
    QByteArray take() override {
        if (wire_.chunks.empty()) return {};
        QByteArray c = wire_.chunks.front();
        wire_.chunks.pop_front();
        return c;
    }
    bool hungUp() const override { return wire_.hangUp && wire_.chunks.empty(); }
    void close() override { wire_.closed = true; }

  private:
    Wire& wire_;
};

class SocketHost : public NoStageHost {
  public:
    std::unique_ptr<SocketPeer> openSocket(const QString& host, int port) override {
        opened = host + ':' + QString::number(port);
        if (refuse) return nullptr;
        return std::make_unique<TestPeer>(wire);
    }
    Wire wire;
    bool refuse = false;
    QString opened;
};

// Handlers on `o` that log what they hear; onData's closes the connection
// when told to.
void listen(Vm& vm, Object* o, QStringList& log, bool closeOnData = false) {
    vm.defineMethod(o, "onConnect", [&log](Vm& vm, const Value&, std::vector<Value>& args) {
        log << "connect " + vm.toString(args.empty() ? Value() : args[0]);
        return Value();
    });
    vm.defineMethod(o, "onData",
                    [&log, closeOnData](Vm& vm, const Value& self, std::vector<Value>& args) {
                        log << "data [" + vm.toString(args.empty() ? Value() : args[0]) + "]";
                        if (closeOnData) vm.callMethod(self, "close", {});
                        return Value();
                    });
    vm.defineMethod(o, "onClose", [&log](Vm&, const Value&, std::vector<Value>&) {
        log << "close";
        return Value();
    });
}

// Runs the machine's timers over the next second of movie time.
void runFor(Vm& vm) {
    const double from = vm.clock();
    for (int ms = 0; ms <= 1000; ms += 5) {
        vm.setClock(from + ms);
        vm.runTimers();
    }
}

Value socketClass(Vm& vm) {
    return vm.get(vm.global(), "XMLSocket");
}
}  // namespace

class TestXmlSocket : public QObject {
    Q_OBJECT
  private slots:
    void messagesEndAtZeroBytes_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("one") << QList<QByteArray>{QByteArray("hello\0", 6)}
                             << QStringList{"data [hello]"};
        QTest::newRow("across chunks")
            << QList<QByteArray>{"Hel", "lo", QByteArray("!\0", 2)} << QStringList{"data [Hello!]"};
        QTest::newRow("several in a chunk")
            << QList<QByteArray>{QByteArray("a\0b\0c", 5), QByteArray("d\0", 2)}
            << QStringList{"data [a]", "data [b]", "data [cd]"};
        QTest::newRow("empty ones")
            << QList<QByteArray>{QByteArray("\0\0", 2)} << QStringList{"data []", "data []"};
        QTest::newRow("an unended rest is never heard")
            << QList<QByteArray>{QByteArray("x\0y", 3)} << QStringList{"data [x]"};
        QTest::newRow("utf-8") << QList<QByteArray>{QByteArray("\xe8\xaf\x86\0", 4)}
                               << QStringList{QString::fromUtf8("data [\xe8\xaf\x86]")};
    }
    void messagesEndAtZeroBytes() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, heard);
        SocketHost host;
        host.wire.chunks.assign(chunks.begin(), chunks.end());
        host.wire.hangUp = true;
        Vm vm(8, &host);
        QStringList log;
        Object* socket = vm.construct(socketClass(vm), {}).asObject();
        listen(vm, socket, log);
        QVERIFY(vm.toBool(vm.callMethod(socket, "connect", {"localhost", 8001})));
        QVERIFY(log.isEmpty());  // the answer comes later
        runFor(vm);
        QCOMPARE(host.opened, QString("localhost:8001"));
        QCOMPARE(log, QStringList{"connect true"} + heard + QStringList{"close"});
    }

    // The movie's messages go out as text ended by a zero byte; its own
    // close is not reported to it, and what the peer sends after goes
    // unheard.
    void theMoviesEnd() {
        SocketHost host;
        host.wire.chunks = {QByteArray("one\0two\0", 8), QByteArray("three\0", 6)};
        Vm vm(8, &host);
        QStringList log;
        Object* socket = vm.construct(socketClass(vm), {}).asObject();
        vm.callMethod(socket, "send", {"before"});  // not connected: nothing
        listen(vm, socket, log, true);
        vm.callMethod(socket, "connect", {"localhost", 8001});
        runFor(vm);
        QCOMPARE(log, (QStringList{"connect true", "data [one]"}));
        QVERIFY(host.wire.closed);
        QVERIFY(host.wire.sent.isEmpty());

        SocketHost other;
        Vm vm2(8, &other);
        Object* s2 = vm2.construct(socketClass(vm2), {}).asObject();
        vm2.callMethod(s2, "connect", {"localhost", 8001});
        runFor(vm2);
        QVERIFY(vm2.callMethod(s2, "send", {"Hi"}).isUndefined());
        vm2.callMethod(s2, "send", {12});
        QCOMPARE(other.wire.sent, QByteArray("Hi\0"
                                             "12\0",
                                             6));
    }

    // With nowhere to connect, onConnect hears false; the methods work on
    // any object they are called on.
    void refusedAndBorrowed() {
        SocketHost host;
        host.refuse = true;
        Vm vm(8, &host);
        QStringList log;
        Object* plain = vm.newObject();
        listen(vm, plain, log);
        Value connect = vm.get(vm.get(socketClass(vm), "prototype"), "connect");
        QVERIFY(vm.toBool(vm.call(connect, plain, {"localhost", 8001})));
        runFor(vm);
        QCOMPARE(log, QStringList{"connect false"});

        host.refuse = false;
        host.wire.chunks = {QByteArray("<a/>\0", 5)};
        log.clear();
        vm.call(connect, plain, {"localhost", 8001});
        runFor(vm);
        QCOMPARE(log, (QStringList{"connect true", "data [<a/>]"}));
    }

    // A peer that sends more than the player holds without ending a
    // message is hung up on, what it sent dropped.
    void endlessMessagesAreCutOff() {
        SocketHost host;
        host.wire.chunks = {QByteArray(16 << 20, 'x'), QByteArray("y")};
        Vm vm(8, &host);
        QStringList log;
        Object* socket = vm.construct(socketClass(vm), {}).asObject();
        listen(vm, socket, log);
        vm.callMethod(socket, "connect", {"localhost", 8001});
        runFor(vm);
        QCOMPARE(log, (QStringList{"connect true", "close"}));
        QVERIFY(host.wire.closed);
    }

    // The prototype's onData reads the message as XML for onXML.
    void dataIsReadAsXml() {
        SocketHost host;
        host.wire.chunks = {QByteArray("<root><item></item></root>\0", 27)};
        Vm vm(8, &host);
        QStringList log;
        Object* socket = vm.construct(socketClass(vm), {}).asObject();
        vm.defineMethod(socket, "onXML", [&log](Vm& vm, const Value&, std::vector<Value>& args) {
            log << vm.toString(args[0]);
            return Value();
        });
        vm.callMethod(socket, "connect", {"localhost", 8001});
        runFor(vm);
        QCOMPARE(log, QStringList{"<root><item /></root>"});
    }
};

QTEST_GUILESS_MAIN(TestXmlSocket)
#include "TestXmlSocket.moc"
