/*
 * Lists an object's properties as name and value rows through Qt's meta-object system and writes
 * edited values straight back to that object. SetInspectedObject fills the tree, and each row
 * carries the index of its property. An edit by the user reaches rowChanged through the tree's
 * itemChanged signal, which uses that index to find the property again. FFilling marks changes the
 * code itself makes to the rows, so that they are not taken for edits.
 */
#include "Shell/FrameLayoutRTTI.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaProperty>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Platform/Ui/Controls/MarkupLabel.h"

TFrameLayoutRTTI::TFrameLayoutRTTI(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameLayoutRTTI"));
    resize(480, 423);
    auto *layout = new QVBoxLayout(this);
    dxFormattedLabelHeader = new Ui::MarkupLabel(
        QStringLiteral("This control provides access to advanced property values and should only be used when the "
                       "default values are known to be unacceptable.\n\n"
                       "[URL=https://en.wikipedia.org/wiki/ASCII#Control_code_chart]Control codes[/URL]  "
                       "[URL=https://en.wikipedia.org/wiki/ASCII#Printable_character_table]Printable characters[/URL]"),
        this);
    dxFormattedLabelHeader->setWordWrap(true);
    layout->addWidget(dxFormattedLabelHeader);
    cxRTTIInspector1 = new QTreeWidget(this);
    cxRTTIInspector1->setObjectName(QStringLiteral("cxRTTIInspector1"));
    cxRTTIInspector1->setColumnCount(2);
    cxRTTIInspector1->setHeaderHidden(true);
    cxRTTIInspector1->header()->resizeSection(0, 228);
    cxRTTIInspector1->setFrameShape(QFrame::NoFrame);
    layout->addWidget(cxRTTIInspector1, 1);
    connect(cxRTTIInspector1, &QTreeWidget::itemChanged, this, &TFrameLayoutRTTI::rowChanged);
    auto *buttons = new QHBoxLayout;
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    buttons->addStretch(1);
    buttons->addWidget(cxButtonOK);
    layout->addLayout(buttons);
    // The frame closes the window that hosts it. When the frame is itself the window, window()
    // returns this and the click closes nothing.
    connect(cxButtonOK, &QPushButton::clicked, this, [this] {
        if (QWidget *form = window(); form && form != this)
            form->close();
    });
}

void TFrameLayoutRTTI::SetInspectedObject(QObject *object)
{
    // Filling a row emits itemChanged too; the flag must stay set until the last row is done, or
    // rowChanged would write values back while they are being read.
    FFilling = true;
    cxRTTIInspector1->clear();
    FInspected = object;
    // A null object leaves the tree empty. The property count includes inherited properties,
    // starting with those of QObject.
    const QMetaObject *meta = object ? object->metaObject() : nullptr;
    for (int i = 0; meta && i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        // The object's name is its identity, not a setting.
        if (name == QLatin1String("objectName") || name == QLatin1String("Name"))
            continue;
        const QVariant value = property.read(object);
        QString text = value.canConvert<QString>() ? value.toString() : QStringLiteral("(Unknown)");
        auto *row = new QTreeWidgetItem(cxRTTIInspector1, {name, text});
        // Skipped names make row positions and property indexes differ: objectName is property 0
        // of QObject, so property 1 can sit in row 0. Hence the index is stored with the row.
        row->setData(0, Qt::UserRole, i);
        if (property.isWritable())
            row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    cxRTTIInspector1->expandAll();
    FFilling = false;
}

QTreeWidgetItem *TFrameLayoutRTTI::Row(const QString &property) const
{
    const QList<QTreeWidgetItem *> rows = cxRTTIInspector1->findItems(property, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.first();
}

void TFrameLayoutRTTI::rowChanged(QTreeWidgetItem *row, int column)
{
    // Names in column 0 are never written back. FInspected turns null by itself when the object is
    // destroyed, so a late edit of a remaining row is dropped.
    if (FFilling || column != 1 || !FInspected)
        return;
    const QMetaProperty property = FInspected->metaObject()->property(row->data(0, Qt::UserRole).toInt());
    QVariant value(row->text(1));
    // A value that does not convert to the property's type is refused; the row shows the value kept.
    if (!value.convert(property.metaType()) || !property.write(FInspected, value)) {
        // Typing "abc" for an int property ends here: the conversion fails and the old number is
        // read back. Without the flag, setText would call this slot again.
        FFilling = true;
        row->setText(1, property.read(FInspected).toString());
        FFilling = false;
    }
}
