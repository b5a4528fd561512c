/*
 * Checks that TFrameLayoutRTTI lists an object's Qt properties as editable rows, leaves out
 * objectName, and writes an edit back to the object or refuses it.
 */
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "Shell/FrameLayoutRTTI.h"

namespace {

class TextWriter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Separator MEMBER separator)
    Q_PROPERTY(int RecordLength MEMBER recordLength)
public:
    QString separator = ",";
    int recordLength = 80;
};

TEST(FrameLayoutRTTI, ShowsEveryPropertyButTheNameAndWritesEdits)
{
    TextWriter writer;
    writer.setObjectName("FDBatchMoveTextWriter1");
    TFrameLayoutRTTI frame;
    frame.SetInspectedObject(&writer);
    EXPECT_EQ(frame.Row("objectName"), nullptr);
    ASSERT_NE(frame.Row("Separator"), nullptr);
    EXPECT_EQ(frame.Row("Separator")->text(1), ",");
    frame.Row("Separator")->setText(1, ";");
    EXPECT_EQ(writer.separator, ";");
    // Text that does not convert to an int must leave the property alone, and the row returns to
    // 80 instead of keeping the rejected text.
    frame.Row("RecordLength")->setText(1, "not a number");
    EXPECT_EQ(writer.recordLength, 80) << "refused";
    EXPECT_EQ(frame.Row("RecordLength")->text(1), "80");
}

} // namespace

#include "FrameLayoutRTTITest.moc"
