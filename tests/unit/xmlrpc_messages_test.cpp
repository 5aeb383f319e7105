// XML-RPC messages without sockets: the methodCall bodies real clients send read as their
// method and typed parameters, what is not a call read as one without a name, and the
// response and fault bodies written in flrig's exact form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flrig/xmlrpc_calls.hpp"
#include "flrig/xmlrpc_value.hpp"
#include "support/case_names.hpp"

namespace quorvan::share {
namespace {

using V = XmlRpcValue;

// One row of the read tables: a request body and what it must read as. It is an aggregate filled
// by position, so the order of the fields is the order of the arguments in the tables below.
struct ReadCase {
  std::string caseName;
  // The raw request, passed to the reader unchanged, line ends and stray NULs included.
  std::string body;
  // Empty when the body is not a call. The row then expects params to be empty too, so nothing
  // half read may be left over.
  std::string methodName;
  // In document order. A parameter that cannot be read keeps its place as V::invalid() instead of
  // being dropped.
  std::vector<XmlRpcValue> params;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ReadCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.caseName;
}

// Needs no set-up of its own. The three instantiations below run the same test body and differ
// only in their rows. gtest wants the names within one instantiation to be unique.
class XmlRpcRead : public ::testing::TestWithParam<ReadCase> {};

// Both halves are checked with EXPECT, so a wrong name does not hide wrong parameters in the same
// row.
TEST_P(XmlRpcRead, TakesTheMethodAndItsParameters) {
  const ReadCase& c = GetParam();
  const MethodCall call = readMethodCall(c.body);
  EXPECT_EQ(call.methodName, c.methodName);
  EXPECT_EQ(call.params, c.params);
}

// The text goes in unescaped, so a row can put broken or unexpected markup inside params. The
// method name is fixed, which is why rows built from it expect rig.x or, when the whole call is
// refused, an empty name.
std::string callOf(const std::string& params) {
  return "<?xml version=\"1.0\"?><methodCall><methodName>rig.x</methodName><params>" + params +
         "</params></methodCall>";
}
// An empty argument still leaves a value element, <value></value>, unlike
// callOf("<param></param>"), which has none. Both must read as an empty string.
std::string paramOf(const std::string& value) {
  return callOf("<param><value>" + value + "</value></param>");
}

// A params element that is missing and one that holds only line breaks both mean no parameters.
// The double is sent as 7030000.0 by one client and 7030000 by another, and both must give the
// same value.
INSTANTIATE_TEST_SUITE_P(
    Clients, XmlRpcRead,
    ::testing::Values(
        // Python's xmlrpc.client, one element a line.
        ReadCase{"Python without arguments",
                 "<?xml version='1.0'?>\n<methodCall>\n<methodName>rig.get_xcvr</methodName>\n"
                 "<params>\n</params>\n</methodCall>\n",
                 "rig.get_xcvr",
                 {}},
        ReadCase{"Python with a double",
                 "<?xml version='1.0'?>\n<methodCall>\n<methodName>rig.set_vfoA</methodName>\n"
                 "<params>\n<param>\n<value><double>7030000.0</double></value>\n</param>\n"
                 "</params>\n</methodCall>\n",
                 "rig.set_vfoA",
                 {V::ofDouble(7030000.0)}},
        // fldigi and Hamlib name themselves in a line that is no processing instruction.
        ReadCase{"fldigi without arguments",
                 "<?xml version=\"1.0\"?>\r\n<?clientid=\"fldigi 13494\"?>\r\n<methodCall>"
                 "<methodName>rig.get_vfo</methodName>\r\n</methodCall>\r\n",
                 "rig.get_vfo",
                 {}},
        ReadCase{"fldigi with an i4",
                 "<?xml version=\"1.0\"?>\r\n<?clientid=\"fldigi 13494\"?>\r\n<methodCall>"
                 "<methodName>rig.set_ptt</methodName>\r\n<params><param><value><i4>0</i4>"
                 "</value></param></params></methodCall>\r\n",
                 "rig.set_ptt",
                 {V::ofInt(0)}},
        ReadCase{"Hamlib with a double",
                 "<?xml version=\"1.0\"?>\r\n<?clientid=\"hamlib(46769)\"?>\r\n<methodCall>"
                 "<methodName>rig.set_vfoA</methodName>\r\n<params><param><value><double>"
                 "7030000</double></value></param></params></methodCall>\r\n",
                 "rig.set_vfoA",
                 {V::ofDouble(7030000.0)}},
        ReadCase{"Hamlib with a typed string",
                 "<?xml version=\"1.0\"?>\r\n<?clientid=\"hamlib(46769)\"?>\r\n<methodCall>"
                 "<methodName>rig.set_modeA</methodName>\r\n<params><param><value><string>USB"
                 "</string></value></param></params></methodCall>\r\n",
                 "rig.set_modeA",
                 {V::ofString("USB")}}),
    testing_support::CaseNameFromPrint());

// A bad value spoils only its own parameter: the method name is still rig.x and the parameter is
// invalid. 2147483648 is one more than the largest signed 32-bit integer, so it must not wrap.
// <data/> is an empty array, but an array with no data element at all is invalid. In the entity
// row, a&amp;b&lt; gives a&b< and the CDATA section adds <c> literally, making a&b<<c>.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlRpcRead,
    ::testing::Values(
        ReadCase{"int", paramOf("<int>-42</int>"), "rig.x", {V::ofInt(-42)}},
        ReadCase{"i4 with blanks", paramOf("<i4> 7 </i4>"), "rig.x", {V::ofInt(7)}},
        ReadCase{"boolean", paramOf("<boolean>1</boolean>"), "rig.x", {V::ofBoolean(true)}},
        ReadCase{"bare text is a string", paramOf("USB"), "rig.x", {V::ofString("USB")}},
        ReadCase{"an empty string", paramOf(""), "rig.x", {V::ofString("")}},
        ReadCase{"entities and CDATA",
                 paramOf("<string>a&amp;b&lt;<![CDATA[<c>]]></string>"),
                 "rig.x",
                 {V::ofString("a&b<<c>")}},
        ReadCase{"a param without a value is an empty string",
                 callOf("<param></param>"),
                 "rig.x",
                 {V::ofString("")}},
        ReadCase{"an array of values",
                 paramOf("<array><data><value><i4>1</i4></value><value>b</value></data></array>"),
                 "rig.x",
                 {V::ofArray({V::ofInt(1), V::ofString("b")})}},
        ReadCase{"a struct",
                 paramOf("<struct><member><name>methodName</name><value>rig.get_vfo</value>"
                         "</member><member><name>params</name><value><array><data/></array>"
                         "</value></member></struct>"),
                 "rig.x",
                 {V::ofStruct({{"methodName", V::ofString("rig.get_vfo")},
                               {"params", V::ofArray({})}})}},
        ReadCase{"an i4 that is not a number", paramOf("<i4>x</i4>"), "rig.x", {V::invalid()}},
        ReadCase{"an i4 past 32 bits", paramOf("<i4>2147483648</i4>"), "rig.x", {V::invalid()}},
        ReadCase{"a boolean of 2", paramOf("<boolean>2</boolean>"), "rig.x", {V::invalid()}},
        ReadCase{"a double that is not finite",
                 paramOf("<double>inf</double>"),
                 "rig.x",
                 {V::invalid()}},
        ReadCase{"an unknown type", paramOf("<nil/>"), "rig.x", {V::invalid()}},
        ReadCase{
            "two types in one value", paramOf("<i4>1</i4><i4>2</i4>"), "rig.x", {V::invalid()}},
        ReadCase{"text beside a type", paramOf("x<i4>1</i4>"), "rig.x", {V::invalid()}},
        ReadCase{"an array without data", paramOf("<array/>"), "rig.x", {V::invalid()}},
        ReadCase{"a struct member without a name",
                 paramOf("<struct><member><value>1</value></member></struct>"),
                 "rig.x",
                 {V::invalid()}}),
    testing_support::CaseNameFromPrint());

// The array length is needed to carry the NUL. Made from the pointer alone, a std::string would
// stop after the a; sizeof less one keeps the inner NUL and drops only the terminator.
constexpr char kNulInside[] = "<methodCall><methodName>a\0b</methodName></methodCall>";

// Here the whole body is refused, even where a usable name comes first, as with two roots or a
// stray value in params. The cut at 60 characters falls inside </methodName>: the name ends at 50,
// and ten characters of the closing tag follow. The entity in the document type row must not be
// expanded into a method called y.
INSTANTIATE_TEST_SUITE_P(
    NotCalls, XmlRpcRead,
    ::testing::Values(
        ReadCase{"text that is not XML", "hello", "", {}}, ReadCase{"an empty body", "", "", {}},
        ReadCase{"a call without its end", callOf("").substr(0, 60), "", {}},
        ReadCase{"another root element", "<methodResponse><params/></methodResponse>", "", {}},
        ReadCase{"two root elements",
                 "<methodCall><methodName>a</methodName></methodCall><methodCall/>",
                 "",
                 {}},
        ReadCase{"a document type",
                 "<!DOCTYPE methodCall [<!ENTITY x \"y\">]><methodCall><methodName>&x;"
                 "</methodName></methodCall>",
                 "",
                 {}},
        ReadCase{"a NUL inside", std::string(kNulInside, sizeof kNulInside - 1), "", {}},
        ReadCase{"no methodName", "<methodCall><params/></methodCall>", "", {}},
        ReadCase{"something other than a param in params", callOf("<value>1</value>"), "", {}}),
    testing_support::CaseNameFromPrint());

// Too much nesting makes a value invalid but leaves the call standing, with its one parameter.
TEST(XmlRpcRead, ValuesNestedPastTheLimitAreUnreadable) {
  std::string deep = "1";
  // Runs kMaxValueDepth + 2 times, so a limit of 3 would give five arrays around the text. paramOf
  // then adds the outermost value element.
  for (int i = 0; i <= kMaxValueDepth + 1; ++i) {
    deep = "<array><data><value>" + deep + "</value></data></array>";
  }
  const MethodCall call = readMethodCall(paramOf(deep));
  // An ASSERT, since the next step takes the address of the first element and must not run on an
  // empty vector.
  ASSERT_EQ(call.params.size(), 1u);
  // Walks down the first items to the innermost value that was read. Had the limit not applied,
  // the walk would end at the string 1. The test does not fix the level at which reading stops.
  const XmlRpcValue* v = &call.params[0];
  while (v->type == XmlRpcValue::Type::Array && !v->items.empty()) v = &v->items[0];
  EXPECT_EQ(v->type, XmlRpcValue::Type::Invalid);
}

// Strings go out bare, without a string element, and integers as i4, though the reader takes the
// longer forms as well. Doubles have six decimals, so 7074000 becomes 7074000.000000. Quotes and
// apostrophes are escaped along with the markup characters.
TEST(XmlRpcWrite, ValuesTakeFlrigsForms) {
  EXPECT_EQ(xmlRpcValueText(V::ofString("TS-450S")), "<value>TS-450S</value>");
  EXPECT_EQ(xmlRpcValueText(V::ofString("a&b<c>'\"")),
            "<value>a&amp;b&lt;c&gt;&apos;&quot;</value>");
  EXPECT_EQ(xmlRpcValueText(V::ofInt(-1)), "<value><i4>-1</i4></value>");
  EXPECT_EQ(xmlRpcValueText(V::ofBoolean(true)), "<value><boolean>1</boolean></value>");
  EXPECT_EQ(xmlRpcValueText(V::ofDouble(7074000)),
            "<value><double>7074000.000000</double></value>");
  EXPECT_EQ(xmlRpcValueText(V::ofArray({V::ofString("CW"), V::ofString("")})),
            "<value><array><data><value>CW</value><value></value></data></array></value>");
  // A struct's members come in the order of their names, whatever order they were given in.
  EXPECT_EQ(xmlRpcValueText(V::ofStruct(
                {{"signature", V::ofString("s:n")}, {"name", V::ofString("rig.get_vfo")}})),
            "<value><struct><member><name>name</name><value>rig.get_vfo</value></member>"
            "<member><name>signature</name><value>s:n</value></member></struct></value>");
}

// Whole strings are compared, so the CRLFs, the tab before the value and the final line end all
// count. The fault is a struct of faultCode and faultString, and its message is escaped like any
// other string.
TEST(XmlRpcWrite, AResponseAndAFaultAreFlrigsBodiesByteForByte) {
  EXPECT_EQ(methodResponseText(V::ofString("TS-450S")),
            "<?xml version=\"1.0\"?>\r\n<methodResponse><params><param>\r\n\t"
            "<value>TS-450S</value>\r\n</param></params></methodResponse>\r\n");
  EXPECT_EQ(faultResponseText(-1, "rig.a&b<c: unknown method name"),
            "<?xml version=\"1.0\"?>\r\n<methodResponse><fault>\r\n\t<value><struct><member>"
            "<name>faultCode</name><value><i4>-1</i4></value></member><member><name>faultString"
            "</name><value>rig.a&amp;b&lt;c: unknown method name</value></member></struct>"
            "</value>\r\n</fault></methodResponse>\r\n");
}

}  // namespace
}  // namespace quorvan::share
