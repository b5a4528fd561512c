/*
 * Checks the text functions that join, split and clean the paths of invoice layouts and files.
 * They are called directly with fixed input, without a screen or a database.
 */
#include <gtest/gtest.h>

#include "MasterData/InvoiceEditors/InvoiceFormatPath.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

TEST(InvoiceFormatPath, JoinsAFolderAndAFileName)
{
    struct Case {
        const char *folder, *file, *path;
    };
    // An absolute file name wins over the folder, an empty part adds no slash, and a slash already
    // at the end is not doubled.
    const Case cases[] = {
        {"/srv/f", "Invoice.fr3", "/srv/f/Invoice.fr3"},
        {"/srv/f/", "Invoice.fr3", "/srv/f/Invoice.fr3"},
        {"", "Invoice.fr3", "Invoice.fr3"},
        {"/srv/f", "/srv/x/Own.fr3", "/srv/x/Own.fr3"},
        {"/srv/f", "", "/srv/f"},
        {"", "", ""},
        {"/", "Invoice.fr3", "/Invoice.fr3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InvoiceFormatPath::Join(c.folder, c.file), c.path) << c.folder << " + " << c.file;
}

TEST(InvoiceFormatPath, ACharacterNoPathHoldsIsRefused)
{
    // Built from a QChar, because a zero inside a plain literal would end the text there.
    const QString nul(QChar(0));
    EXPECT_THROW(InvoiceFormatPath::Join("/srv" + nul + "x", "Invoice.fr3"), VdError);
    EXPECT_THROW(InvoiceFormatPath::Join("/srv/f", "Inv" + nul + "oice.fr3"), VdError);
    EXPECT_THROW(InvoiceFormatPath::Join("", nul), VdError);
}

TEST(InvoiceFormatPath, APlainFileNameNeverLeavesItsFolder)
{
    struct Case {
        QString text, name;
    };
    // Dots, slashes and control characters are dropped, not replaced, so "A/B" becomes "AB";
    // letters outside ASCII stay.
    const Case cases[] = {
        {"North Yard Inc. - Invoice 12", "North Yard Inc - Invoice 12"},
        {"A/B Gravel - Invoice 13", "AB Gravel - Invoice 13"},
        {"..\\..\\etc - Invoice 1", "etc - Invoice 1"},
        {"Tab\tand" + QString(QChar(0)) + "nul", "Tabandnul"},
        {"Müller & Söhne", "Müller & Söhne"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InvoiceFormatPath::PlainFileName(c.text), c.name) << c.text.toStdString();
}

TEST(InvoiceFormatPath, SplitsAPathIntoFolderAndFileName)
{
    EXPECT_EQ(InvoiceFormatPath::FolderPart("/srv/f2/New.fr3"), "/srv/f2");
    EXPECT_EQ(InvoiceFormatPath::FileNamePart("/srv/f2/New.fr3"), "New.fr3");
    // Directly under the root the folder is "/", not an empty text.
    EXPECT_EQ(InvoiceFormatPath::FolderPart("/New.fr3"), "/");
}

} // namespace
