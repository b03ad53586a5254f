// Local shared objects: kept between runs in the host's storage folder,
// one file per name, and no name a movie writes reaches outside it.
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/swf/avm1/Vm.h"
#include "tests/avm1/NoStageHost.h"

using namespace swf::avm1;

namespace {
// A host with no display list, only a storage folder.
class StorageHost : public NoStageHost {
  public:
    explicit StorageHost(QString folder) : folder_(std::move(folder)) {}
    QString storageFolder() override { return folder_; }

  private:
    QString folder_;
};

Value getLocal(Vm& vm, const QString& name) {
    return vm.callMethod(vm.get(vm.global(), "SharedObject"), "getLocal", {name});
}

QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}
}  // namespace

class TestSharedObject : public QObject {
    Q_OBJECT
  private slots:
    void keptBetweenRuns() {
        QTemporaryDir dir;
        {
            StorageHost host(dir.path());
            Vm vm(8, &host);
            Value so = getLocal(vm, "game/scores");
            Value data = vm.get(so, "data");
            vm.set(data, "name", "小明");
            vm.set(data, "best", 42);
            vm.set(data, "list", vm.newArray({1, "two", true}));
            QVERIFY(Vm::strictEquals(getLocal(vm, "game/scores"), so));
            QVERIFY(vm.toBool(vm.callMethod(so, "flush", {})));
        }
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Value data = vm.get(getLocal(vm, "game/scores"), "data");
        QCOMPARE(vm.toString(vm.get(data, "name")), "小明");
        QCOMPARE(vm.toNumber(vm.get(data, "best")), 42.0);
        QCOMPARE(vm.toString(vm.get(data, "list")), "1,two,true");
        QCOMPARE(filesUnder(dir.path()), QStringList{"game/scores.sol"});
    }

    void namesThatLeaveTheFolderStoreNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent step") << "../escape";
        QTest::newRow("inner parent step") << "a/../../escape";
        QTest::newRow("absolute") << "/tmp/escape";
        QTest::newRow("backslash") << "..\\escape";
        QTest::newRow("drive") << "C:escape";
        QTest::newRow("dot step") << "./escape";
        QTest::newRow("empty step") << "a//escape";
        QTest::newRow("trailing slash") << "a/";
    }
    void namesThatLeaveTheFolderStoreNothing() {
        QFETCH(QString, name);
        QTemporaryDir outer;
        QString inner = QDir(outer.path()).filePath("store");
        QVERIFY(QDir().mkpath(inner));
        StorageHost host(inner);
        Vm vm(8, &host);
        Value so = getLocal(vm, name);
        if (so.isObject()) {
            vm.set(vm.get(so, "data"), "x", 1);
            vm.callMethod(so, "flush", {});  // stored inside the folder, or not at all
        }
        for (const QString& file : filesUnder(outer.path()))
            QVERIFY2(file.startsWith("store/") && !file.contains(".."), qPrintable(file));
    }

    // Names the reference refuses give null.
    void refusedNamesGiveNull() {
        Vm vm(8);
        for (const char* name :
             {"", "a b", "a:b", "a%b", "a<b", "a//b", "../a", "a/../b", "a/./../b"})
            QVERIFY2(getLocal(vm, name).isNull(), name);
        for (const char* name : {"fine", "/", ".", "..", "..a", "a/..", "./..", "a/."})
            QVERIFY2(getLocal(vm, name).isObject(), name);
    }

    // Leading "/" and "./" steps are dropped; inner "." steps and a closing
    // "/" count.
    void namesWithLeadingStepsAreOneObject_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("dot step") << "save"
                                  << "./save" << true;
        QTest::newRow("two dot steps") << "save"
                                       << "././save" << true;
        QTest::newRow("root") << "save"
                              << "/save" << true;
        QTest::newRow("dot before parent") << ".."
                                           << "./.." << true;
        QTest::newRow("inner dot step") << "a/b"
                                        << "a/./b" << false;
        QTest::newRow("closing slash") << "save"
                                       << "save/" << false;
        QTest::newRow("hidden name") << ".save"
                                     << "save" << false;
    }
    void namesWithLeadingStepsAreOneObject() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        Vm vm(8);
        Value first = getLocal(vm, a);
        QVERIFY(first.isObject());
        QCOMPARE(Vm::strictEquals(first, getLocal(vm, b)), same);
    }

    // What AMF0 carries comes back in the next run: dates, documents,
    // undefined members, holes, named members of arrays and objects held
    // twice, each member in its place.
    void valuesComeBackAsTheyWere() {
        QTemporaryDir dir;
        {
            StorageHost host(dir.path());
            Vm vm(8, &host);
            Value data = vm.get(getLocal(vm, "kinds"), "data");
            Object* sparse = vm.newArray();
            vm.set(sparse, "0", "a");
            vm.set(sparse, "3", "d");
            vm.set(sparse, "name", "n");
            Object* shared = vm.newObject();
            vm.set(shared, "k", 1);
            vm.set(data, "when", vm.construct(vm.get(vm.global(), "Date"), {86400000.0}));
            vm.set(data, "doc", vm.construct(vm.get(vm.global(), "XML"), {"<a b='1'><c/></a>"}));
            vm.set(data, "nothing", Value());
            vm.set(data, "sparse", sparse);
            vm.set(data, "one", shared);
            vm.set(data, "two", shared);
            QVERIFY(vm.toBool(vm.callMethod(getLocal(vm, "kinds"), "flush", {})));
        }
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Object* data = vm.get(getLocal(vm, "kinds"), "data").asObject();
        QVERIFY(data);
        QCOMPARE(vm.toNumber(vm.callMethod(vm.get(data, "when"), "getTime", {})), 86400000.0);
        QCOMPARE(vm.toString(vm.get(data, "doc")), QString("<a b=\"1\"><c /></a>"));
        QVERIFY(vm.hasOwn(data, "nothing"));
        Value sparse = vm.get(data, "sparse");
        QCOMPARE(vm.toNumber(vm.get(sparse, "length")), 4.0);
        QVERIFY(!vm.hasOwn(sparse.asObject(), "1"));
        QCOMPARE(vm.toString(vm.get(sparse, "name")), QString("n"));
        QVERIFY(Vm::strictEquals(vm.get(data, "one"), vm.get(data, "two")));
        QStringList order;
        for (const Property& p : data->properties()) order << p.name;
        QCOMPARE(order, (QStringList{"when", "doc", "nothing", "sparse", "one", "two"}));
    }

    // A file of an earlier version of the program is read; the next flush
    // replaces it.
    void earlierJsonFilesAreRead() {
        QTemporaryDir dir;
        QFile old(QDir(dir.path()).filePath("old.json"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(R"({"object":{"n":{"array":[1,"x"]}}})");
        old.close();
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Value so = getLocal(vm, "old");
        QCOMPARE(vm.toString(vm.get(vm.get(so, "data"), "n")), QString("1,x"));
        QVERIFY(vm.toBool(vm.callMethod(so, "flush", {})));
        QCOMPARE(filesUnder(dir.path()), QStringList{"old.sol"});
    }

    // A damaged file gives what it holds before the damage, or nothing.
    void damagedFilesReadSafely_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("members");
        const QByteArray head = QByteArray::fromHex("00BF");
        const QByteArray tag = QByteArray("TCSO") + QByteArray::fromHex("000400000000");
        const QByteArray name = QByteArray::fromHex("0001") + "d" + QByteArray::fromHex("00000000");
        auto file = [&](const QByteArray& body) {
            QByteArray rest = tag + name + body;
            QByteArray size(4, '\0');
            for (int i = 0; i < 4; ++i) size[i] = char(rest.size() >> (24 - 8 * i));
            return head + size + rest;
        };
        const QByteArray member = QByteArray::fromHex("0001") + "a" + QByteArray::fromHex("010100");
        QTest::newRow("whole") << file(member) << "a";
        QTest::newRow("cut in the second member")
            << file(member + QByteArray::fromHex("0001") + "b" + QByteArray::fromHex("02FFFF61"))
            << "a";
        QTest::newRow("wrong size") << file(member).append('x') << "";
        QTest::newRow("not a shared object") << QByteArray("garbage") << "";
        QTest::newRow("AMF3") << file(member).replace(19, 4, QByteArray::fromHex("00000003")) << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void damagedFilesReadSafely() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, members);
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath("d.sol"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Object* data = vm.get(getLocal(vm, "d"), "data").asObject();
        QVERIFY(data);
        QStringList names;
        for (const Property& p : data->properties()) names << p.name;
        QCOMPARE(names.join(','), members);
    }

    // Without a folder the data lives for the run and flush says so.
    void withoutAFolderNothingIsWritten() {
        Vm vm(8);
        Value so = getLocal(vm, "x");
        QVERIFY(vm.get(so, "data").isObject());
        QVERIFY(!vm.toBool(vm.callMethod(so, "flush", {})));
    }

    void clearForgetsTheFile() {
        QTemporaryDir dir;
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Value so = getLocal(vm, "s");
        vm.set(vm.get(so, "data"), "a", 1);
        QVERIFY(vm.toBool(vm.callMethod(so, "flush", {})));
        vm.callMethod(so, "clear", {});
        QVERIFY(vm.get(vm.get(so, "data"), "a").isUndefined());
        QCOMPARE(filesUnder(dir.path()), QStringList{});
    }

    // A secure object needs a server: none opens offline, and it is not the
    // one the same name already has.
    void secureObjectsDoNotOpen() {
        QTemporaryDir dir;
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Value shared = vm.get(vm.global(), "SharedObject");
        QVERIFY(getLocal(vm, "s").isObject());
        QVERIFY(vm.callMethod(shared, "getLocal", {"s", "/", true}).isNull());
        QVERIFY(vm.callMethod(shared, "getLocal", {"t", "/", true}).isNull());
        QVERIFY(vm.callMethod(shared, "getRemote", {"s", "rtmp://a/b"}).isNull());
    }

    // getLocal, getRemote, deleteAll and getDiskUsage reach the player
    // through whatever ASnative the script sees: first the object the run
    // has, then a new one to open.
    void callsGoThroughAsNative() {
        QTemporaryDir dir;
        StorageHost host(dir.path());
        Vm vm(8, &host);
        Value real = vm.get(vm.global(), "ASnative");
        QStringList log;
        vm.set(vm.global(), "ASnative",
               vm.newFunction([&log, real](Vm& vm, const Value&, std::vector<Value>& args) {
                   QString name = vm.toString(args.at(1));
                   Value native = vm.call(real, Value(), args);
                   return Value(vm.newFunction(
                       [&log, name, native](Vm& vm, const Value& self, std::vector<Value>& given) {
                           QStringList parts;
                           for (const Value& v : given)
                               parts << (v.isObject() ? "so" : vm.toString(v));
                           Value out = vm.call(native, self, given);
                           log << name + "(" + parts.join(',') + ")=" + vm.toString(out);
                           return out;
                       }));
               }));
        Value shared = vm.get(vm.global(), "SharedObject");
        Value so = vm.callMethod(shared, "getLocal", {"s", "/"});
        QVERIFY(Vm::strictEquals(vm.callMethod(shared, "getLocal", {"s"}), so));
        vm.callMethod(shared, "getRemote", {"r"});
        vm.callMethod(shared, "deleteAll", {"u", "v"});
        vm.callMethod(shared, "getDiskUsage", {"u"});
        QCOMPARE(log, (QStringList{"202(s,/,undefined)=undefined", "204(so,s,/,undefined)=true",
                                   "202(s,undefined,undefined)=[object Object]",
                                   "203(r,undefined,undefined,undefined)=undefined",
                                   "205(so,r,undefined,undefined,undefined)=false",
                                   "206(u)=undefined", "207(u)=undefined"}));
    }
};

QTEST_GUILESS_MAIN(TestSharedObject)
#include "TestSharedObject.moc"
