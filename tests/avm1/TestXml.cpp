// XML as scripts see it: the reader's status codes and what it keeps of
// damaged markup, the writer's escapes, and the tree rules that keep a
// node from holding itself. The recorded suite covers the node API.
#include <QtTest>
#include <cmath>

#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"

using namespace swf::avm1;

namespace {
Value newXml(Vm& vm, const QString& markup, bool ignoreWhite = false) {
    Value xml = vm.construct(vm.get(vm.global(), "XML"), {});
    vm.set(xml, "ignoreWhite", ignoreWhite);
    vm.callMethod(xml, "parseXML", {markup});
    return xml;
}
// ASnative(300, 0)'s tokens, one "type:value" each, "/" after a
// self-closed tag and its attributes in brackets.
QString tokensOf(Vm& vm, Object* tokens) {
    QStringList out;
    for (const Value& t : Vm::ownElements(tokens)) {
        QString one = vm.toString(vm.get(t, "type")) + ':' + vm.toString(vm.get(t, "value"));
        if (vm.toBool(vm.get(t, "empty"))) one += '/';
        QStringList attrs;
        Object* a = vm.get(t, "attrs").asObject();
        for (const Property& p : a ? a->properties() : std::vector<Property>{})
            attrs << p.name + '=' + vm.toString(p.value);
        if (!attrs.isEmpty()) one += '[' + attrs.join(',') + ']';
        out << one;
    }
    return out.join(' ');
}
}  // namespace

class TestXml : public QObject {
    Q_OBJECT
  private slots:
    // Status 0 means the markup was read whole and a negative one names the damage. The written
    // column shows what was kept in either case, with elements left open closed by the writer.
    void readsAndWritesBack_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("ignoreWhite");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("written");
        QTest::newRow("nested") << "<a><b>x</b></a>" << false << 0 << "<a><b>x</b></a>";
        QTest::newRow("empty element") << "<a></a>" << false << 0 << "<a />";
        // Single quotes come back as double quotes, and the escapes in y are decoded on reading
        // and put back on writing.
        QTest::newRow("attributes in order, escaped") << "<a z='1' y=\"&lt;&amp;&quot;\"/>" << false
                                                      << 0 << "<a z=\"1\" y=\"&lt;&amp;&quot;\" />";
        QTest::newRow("text escaped")
            << "<a>it's &lt;b&gt;</a>" << false << 0 << "<a>it&apos;s &lt;b&gt;</a>";
        // The lone & and the unknown &thing; stay as text, so each & is written as &amp;, while
        // &#65; is decoded to A.
        QTest::newRow("unknown entity kept")
            << "<a>&&thing;&#65;</a>" << false << 0 << "<a>&amp;&amp;thing;A</a>";
        QTest::newRow("cdata is text")
            << "<a><![CDATA[<x>]]></a>" << false << 0 << "<a>&lt;x&gt;</a>";
        QTest::newRow("comment dropped") << "<a><!-- c -->t</a>" << false << 0 << "<a>t</a>";
        QTest::newRow("white kept") << "<a> <b/> </a>" << false << 0 << "<a> <b /> </a>";
        QTest::newRow("white ignored") << "<a> <b/> </a>" << true << 0 << "<a><b /></a>";
        // The open CDATA section takes in the rest of the markup, its end tag included, and is
        // dropped; the a read before it stays.
        QTest::newRow("cdata unterminated") << "<a><![CDATA[x</a>" << false << -2 << "<a />";
        QTest::newRow("declaration unterminated") << "<?xml <a/>" << false << -3 << "";
        QTest::newRow("doctype unterminated") << "<!DOCTYPE a" << false << -4 << "";
        QTest::newRow("comment unterminated") << "<a><!-- x" << false << -5 << "<a />";
        QTest::newRow("element cut off") << "<a><b" << false << -6 << "<a />";
        // The quote never closes, so the tag is not completed and no element is added, unlike the
        // row above, where a was already complete.
        QTest::newRow("attribute unterminated") << "<a b='x>" << false << -8 << "";
        // The end tag does not fit the open b. Reading stops with an error, but both elements are
        // kept.
        QTest::newRow("wrong end tag") << "<a><b></a>" << false << -9 << "<a><b /></a>";
        QTest::newRow("never closed") << "<a>t" << false << -9 << "<a>t</a>";
        QTest::newRow("end tag without start") << "t</a>" << false << -10 << "t";
    }
    void readsAndWritesBack() {
        QFETCH(QString, markup);
        QFETCH(bool, ignoreWhite);
        QFETCH(int, status);
        QFETCH(QString, written);
        Vm vm(8);
        Value xml = newXml(vm, markup, ignoreWhite);
        QCOMPARE(vm.toNumber(vm.get(xml, "status")), double(status));
        QCOMPARE(vm.toString(xml), written);
    }

    void tokenizesFlat_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("ignoreWhite");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("tags and text")
            << "<a x='1' x='2'>A &amp; B<b/></a>" << false << 0 << "1:a[x=1] 3:A & B 1:b/ 1:/a";
        QTest::newRow("nesting unchecked") << "</x><a><b></a>" << false << 0 << "1:/x 1:a 1:b 1:/a";
        QTest::newRow("special nodes") << "<?xml v='1'?><!DOCTYPE d><!-- c --><![CDATA[<&>]]>"
                                       << false << 0 << "4:<?xml v='1'?> 5:<!DOCTYPE d> 6:<&>";
        QTest::newRow("white ignored")
            << "<a> <b> x </b> </a>" << true << 0 << "1:a 1:b 3: x  1:/b 1:/a";
        QTest::newRow("a bad tag goes with its error") << "<a><b c=d></b>" << false << -6 << "1:a";
        QTest::newRow("other instructions are tags") << "<a><?p q?>" << false << -6 << "1:a";
        QTest::newRow("unterminated attribute") << "<a c='d>" << false << -8 << "";
        QTest::newRow("unterminated comment") << "<a><!-- x" << false << -5 << "1:a";
        QTest::newRow("unterminated cdata") << "<a><![CDATA[x" << false << -2 << "1:a";
    }
    void tokenizesFlat() {
        QFETCH(QString, markup);
        QFETCH(bool, ignoreWhite);
        QFETCH(int, status);
        QFETCH(QString, tokens);
        Vm vm(8);
        Value reader = vm.call(vm.get(vm.global(), "ASnative"), Value(), {300.0, 0.0});
        Object* out = vm.newArray({"old", "older"});
        QCOMPARE(vm.toNumber(vm.call(reader, Value(), {markup, out, ignoreWhite})), double(status));
        QCOMPARE(tokensOf(vm, out), tokens);
        QVERIFY(vm.call(reader, Value(), {markup, out}).isUndefined());
    }

    void declarationsAreKept() {
        Vm vm(8);
        // Both declarations are readable as properties of the document but are not written out
        // with the tree.
        Value xml = newXml(vm, "<?xml version='1.0'?><!DOCTYPE d><d/>");
        QCOMPARE(vm.toString(vm.get(xml, "xmlDecl")), "<?xml version='1.0'?>");
        QCOMPARE(vm.toString(vm.get(xml, "docTypeDecl")), "<!DOCTYPE d>");
        QCOMPARE(vm.toString(xml), "<d />");
    }

    // A node cannot become its own descendant; the tree stays as it was.
    void refusesToHoldItself() {
        Vm vm(8);
        Value xml = newXml(vm, "<a><b><c/></b></a>");
        Value a = vm.get(xml, "firstChild");
        Value c = vm.get(vm.get(a, "firstChild"), "firstChild");
        // c lies inside b, which lies inside a, so taking a in would close a ring. The next call
        // tries the shortest ring, a node in itself.
        vm.callMethod(c, "appendChild", {a});
        vm.callMethod(a, "appendChild", {a});
        QCOMPARE(vm.toString(xml), "<a><b><c /></b></a>");
        // This move is allowed. Appending takes c away from its old parent first, so b is written
        // empty and c follows a.
        vm.callMethod(xml, "appendChild", {c});
        QCOMPARE(vm.toString(xml), "<a><b /></a><c />");
        QVERIFY(Vm::strictEquals(vm.get(c, "parentNode"), xml));
    }

    // childNodes stays the same array and is rewritten when the tree
    // changes, dropping what a script pushed onto it.
    void childNodesFollowTheTree() {
        Vm vm(8);
        Value xml = newXml(vm, "<a/><b/>");
        Value list = vm.get(xml, "childNodes");
        vm.callMethod(list, "push", {1});
        // Two nodes from the markup and the pushed 1.
        QCOMPARE(vm.toNumber(vm.get(list, "length")), 3.0);
        // Removing the first node rewrites the list: the pushed 1 goes along with the a, and b
        // alone is left in the same array object.
        vm.callMethod(vm.get(xml, "firstChild"), "removeNode", {});
        QVERIFY(Vm::strictEquals(vm.get(xml, "childNodes"), list));
        QCOMPARE(vm.toString(list), "<b />");
    }

    // Hostile depth: reading stays linear and writing stops at the bound
    // instead of exhausting the native stack.
    void deepNestingIsBounded() {
        Vm vm(8);
        const int depth = 50'000;
        // None of the 50,000 tags is closed, so the status is -9 as for a single unclosed element.
        Value xml = newXml(vm, QString("<a>").repeated(depth));
        QCOMPARE(vm.toNumber(vm.get(xml, "status")), -9.0);
        QString written = vm.toString(xml);
        // Exactly kMaxDepth start tags are written, however many more levels the tree holds.
        QCOMPARE(written.count("<a>"), XmlNode::kMaxDepth);
        // The argument true asks for a deep copy, which has to cope with the same depth; the check
        // asks only that the copy can be written.
        Value copy = vm.callMethod(xml, "cloneNode", {true});
        QVERIFY(vm.toString(copy).size() > 0);
    }

    // A copy's attributes keep their flags: what is hidden is not written.
    void cloneKeepsHiddenAttributesHidden() {
        Vm vm(8);
        Value xml = newXml(vm, "<a/>");
        Value a = vm.get(xml, "firstChild");
        Object* attributes = vm.newObject();
        vm.define(attributes, "constructor", vm.get(vm.global(), "Object"));
        vm.set(attributes, "x", "1");
        vm.set(a, "attributes", attributes);
        Value copy = vm.callMethod(a, "cloneNode", {false});
        QCOMPARE(vm.toString(copy), QString("<a x=\"1\" />"));
    }

    // Nodes kept only through a child's parent link survive collection.
    // for..in lists a node's prototype members, the document's before the
    // node's, each in the reference's order; the handlers are script.
    void listsItsMembers() {
        Vm vm(8);
        Value xml = newXml(vm, "<a/>");
        std::vector<QString> all = vm.enumerableNames(xml.asObject()->proto);
        QStringList names(all.begin(), all.end());
        std::reverse(names.begin(), names.end());
        auto at = [&](const char* name) { return names.indexOf(name); };
        QVERIFY(at("createElement") == 0);
        QVERIFY(at("parseXML") < at("onLoad"));
        QVERIFY(at("xmlDecl") < at("cloneNode"));
        QVERIFY(at("cloneNode") < at("appendChild"));
        QVERIFY(at("appendChild") < at("attributes"));
        QCOMPARE(names.last(), QString("namespaceURI"));
        QVERIFY(vm.get(vm.get(xml, "onLoad"), "prototype").isObject());
        QVERIFY(vm.get(vm.get(xml, "parseXML"), "prototype").isUndefined());
    }
    // new XMLNode() without arguments makes no node: an object with the
    // node's prototype whose members read undefined, as script's own.
    void nodeNeedsArguments() {
        Vm vm(8);
        Value xmlNode = vm.get(vm.global(), "XMLNode");
        Value bare = vm.construct(xmlNode, {});
        QVERIFY(bare.isObject());
        QVERIFY(!XmlNode::of(bare));
        QVERIFY(vm.get(bare, "nodeType").isUndefined());
        QVERIFY(vm.get(bare, "childNodes").isUndefined());
        QVERIFY(vm.hasOwn(bare.asObject(), "__proto__"));
        QCOMPARE(vm.toString(bare), QString("[type Object]"));
        Value element = vm.construct(xmlNode, {1, "a"});
        QVERIFY(XmlNode::of(element));
        QCOMPARE(vm.toString(element), QString("<a />"));
    }
    // A named node reads the namespace its prefix is bound to, else the
    // empty one; a lookup by a prefix bound nowhere finds null.
    void namespaceOfANode_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("uri");
        QTest::newRow("none declared") << "<a/>"
                                       << "";
        QTest::newRow("default declared") << "<a xmlns='u'/>"
                                          << "u";
        QTest::newRow("prefix declared") << "<p:a xmlns:p='v'/>"
                                         << "v";
        QTest::newRow("prefix undeclared") << "<p:a/>"
                                           << "";
    }
    void namespaceOfANode() {
        QFETCH(QString, markup);
        QFETCH(QString, uri);
        Vm vm(8);
        Value node = vm.get(newXml(vm, markup), "firstChild");
        Value read = vm.get(node, "namespaceURI");
        QVERIFY(read.isString());
        QCOMPARE(read.asString(), uri);
        QVERIFY(vm.callMethod(node, "getNamespaceForPrefix", {"q"}).isNull());
    }
    // A document keeps its status itself, converted as it is written, not as
    // a member of its own; ignoreWhite it reads from the prototype unless set.
    void documentKeepsStatusAndWhite() {
        Vm vm(8);
        Value xml = vm.construct(vm.get(vm.global(), "XML"), {});
        QCOMPARE(vm.typeOf(vm.get(xml, "status")), QString("number"));
        QCOMPARE(vm.toNumber(vm.get(xml, "status")), 0.0);
        QVERIFY(vm.get(xml, "xmlDecl").isUndefined());
        // XML.prototype.ignoreWhite = true holds for every document.
        vm.set(vm.get(vm.get(vm.global(), "XML"), "prototype"), "ignoreWhite", true);
        vm.callMethod(xml, "parseXML", {"<a> <b/> </a>"});
        QCOMPARE(vm.toString(xml), QString("<a><b /></a>"));
        vm.callMethod(xml, "parseXML", {"<a><b></a>"});
        QCOMPARE(vm.toNumber(vm.get(xml, "status")), -9.0);
        QVERIFY(!vm.hasOwn(xml.asObject(), "status"));
        vm.set(xml, "status", "text");
        QVERIFY(std::isnan(vm.toNumber(vm.get(xml, "status"))));
    }
    // The elements by id are the document's, not a member of its own, and
    // survive a collection while the document does.
    void idMapIsTheDocuments() {
        Vm vm(8);
        Value xml = newXml(vm, "<a id='x'><b id='y'/></a>");
        Object* doc = xml.asObject();
        QVERIFY(!vm.hasOwn(doc, "idMap"));
        vm.call(vm.get(vm.global(), "ASSetPropFlags"), Value(), {xml, Value(Null{}), 0, 1});
        std::vector<QString> own = vm.enumerableNames(doc);
        QVERIFY(std::find(own.begin(), own.end(), "idMap") == own.end());
        vm.collect({doc});
        Value map = vm.get(xml, "idMap");
        QCOMPARE(vm.toString(vm.get(vm.get(map, "y"), "nodeName")), QString("b"));
        QVERIFY(vm.get(vm.get(map, "x"), "nodeName").isString());
    }
    void collectionKeepsTheTree() {
        Vm vm(8);
        Value xml = newXml(vm, "<a><b>t</b></a>");
        Object* text =
            vm.get(vm.get(vm.get(xml, "firstChild"), "firstChild"), "firstChild").asObject();
        vm.collect({text});
        Value root = vm.get(vm.get(vm.get(text, "parentNode"), "parentNode"), "parentNode");
        QCOMPARE(vm.toString(root), "<a><b>t</b></a>");
    }
};

QTEST_GUILESS_MAIN(TestXml)
#include "TestXml.moc"
