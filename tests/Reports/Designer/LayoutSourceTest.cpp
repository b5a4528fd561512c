/*
 * Checks that changing values in a layout file rewrites nothing but those values. A table of cases
 * gives the bytes before, the changes and the bytes after, and the parameterized test runs once
 * for each; a separate test covers a change aimed at an element that is not there.
 */
#include <gtest/gtest.h>

#include "Platform/Report/Designer/LayoutSource.h"

using Report::LayoutSource;

namespace {

struct SourceCase {
    const char *what;
    QByteArray before;
    // A change names the element, the attribute and the new value, in that order. The value is
    // plain text and gets escaped on writing.
    std::vector<LayoutSource::Change> changes;
    QByteArray after;
};

class LayoutSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(LayoutSourceTest, RewritesOnlyTheChangedValues)
{
    const SourceCase &c = GetParam();
    QStringList missing;
    EXPECT_EQ(LayoutSource(c.before).applied(c.changes, &missing).toStdString(), c.after.toStdString());
    EXPECT_TRUE(missing.isEmpty());
}

// The first case asks for a and LEFT where the file has A and Left: names match whatever their
// case, and the file's spelling stays. In the windows-1252 case the accented letter must be
// written as the single byte E9, not as the two bytes of UTF-8.
const SourceCase sourceCases[] = {
    {"a value in place; spacing, order and unknown attributes kept",
     "<R>\n  <M  Name=\"A\" Zed=\"q\"   Left=\"0\" Top=\"1,5\"/>\n</R>", {{"a", "LEFT", "40"}},
     "<R>\n  <M  Name=\"A\" Zed=\"q\"   Left=\"40\" Top=\"1,5\"/>\n</R>"},
    {"single quotes stay single and escape what needs it",
     "<R><M Name='B' Text='[X.\"y\"]'/></R>", {{"B", "Text", "it's <5> & \"z\""}},
     "<R><M Name='B' Text='it&#39;s &lt;5&gt; &amp; \"z\"'/></R>"},
    {"a missing attribute goes at the end of the tag, open or self-closing",
     "<R><M Name=\"C\"/><N Name=\"D\"></N></R>", {{"C", "Top", "8"}, {"D", "Left", "4"}},
     "<R><M Name=\"C\" Top=\"8\"/><N Name=\"D\" Left=\"4\"></N></R>"},
    {"names inside comments and texts are no elements",
     "<R><!-- <M Name=\"E\" Left=\"1\"/> --><M Text=\"Name=&quot;E&quot;\" Name=\"E\" Left=\"2\"/></R>", {{"E", "Left", "3"}},
     "<R><!-- <M Name=\"E\" Left=\"1\"/> --><M Text=\"Name=&quot;E&quot;\" Name=\"E\" Left=\"3\"/></R>"},
    {"a Windows-1252 file gets its text in its own code page",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R><M Name=\"F\" Text=\"\xe9\"/></R>", {{"F", "Text", QStringLiteral("Caf\u00e9")}},
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R><M Name=\"F\" Text=\"Caf\xe9\"/></R>"},
    {"several changes in one tag, applied from the end",
     "<R><M Name=\"G\" Left=\"1\" Top=\"2\" Width=\"3\"/></R>", {{"G", "Width", "300"}, {"G", "Left", "100"}, {"G", "Top", "200"}},
     "<R><M Name=\"G\" Left=\"100\" Top=\"200\" Width=\"300\"/></R>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutSourceTest, ::testing::ValuesIn(sourceCases));

TEST(LayoutSource, TellsOfElementsTheFileDoesNotHold)
{
    QStringList missing;
    const QByteArray bytes = "<R><M Name=\"A\" Left=\"1\"/></R>";
    // An unknown name leaves the bytes as they are and is put in missing; no element is made up
    // for it.
    EXPECT_EQ(LayoutSource(bytes).applied({{"Nope", "Left", "2"}}, &missing), bytes);
    EXPECT_EQ(missing, QStringList{QStringLiteral("Nope")});
}

} // namespace
