#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "ScaleFixture.h"
#include "support/Operator/Dialogs.h"

namespace {

class ScaleSettings : public ScaleFixture {
protected:
    std::unique_ptr<TDMScaleSettings> open() { return std::make_unique<TDMScaleSettings>(); }
    QString row(const QString &sql)
    {
        QSqlQuery q(probe());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<none>");
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        return values.join(QLatin1Char('|'));
    }
};

TEST_F(ScaleSettings, EnsureScaleCreatesTheNewScaleDefaults)
{
    auto settings = open();
    settings->EnsureScale(QStringLiteral("Pit"));
    EXPECT_EQ(settings->GetScaleName(), QStringLiteral("Pit"));
    EXPECT_EQ(row("SELECT name, type, description, measurement_system, increment_size FROM scale_general"), "Pit|15|Pit|0|10");
    EXPECT_EQ(row("SELECT caption_format, background_color, pixel_color_on, pixel_color_off, pixel_color_error, pixel_color_motion, "
                  "height, width, scale_type, style_name, display_mode, background_visible, rotation_angle FROM scale_display WHERE name = 'Pit'"),
              "000000|0|65280|13056|255|16777215|38|150|1|Classic|1|1|2");
    EXPECT_EQ(row("SELECT device_layer, port_name, ip_address IS NULL, tcp_port IS NULL, baud_rate, parity, data_bits, stop_bits, "
                  "time_out, delay_after_port_close FROM scale_port WHERE name = 'Pit'"),
              "0|Not connected|1|1|9600|0|8|1|5000|0");
    EXPECT_EQ(row("SELECT port_name, baud_rate, time_out, send_raw_string FROM scale_remote_display_port WHERE name = 'Pit'"),
              "Not connected|9600|5000|1");
    EXPECT_EQ(row("SELECT start_condition, start_string, end_condition, end_string, length FROM scale_data_packet WHERE name = 'Pit'"),
              "1|^B|1|^J|0");
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition"), 1);
    EXPECT_EQ(row("SELECT name, description, msg, condition_str, pos, enabled, severity FROM scale_condition"), "Pit|Negative|Negative|-|0|1|0");
    EXPECT_EQ(row("SELECT port, update_interval FROM scale_server WHERE name = 'Pit'"), "0|1000");
    EXPECT_EQ(row("SELECT ip_address, port, enabled FROM scale_udp_client WHERE name = 'Pit'"), "0.0.0.0|0|0");
    EXPECT_EQ(row("SELECT transition_effect, transition_effect_mode, interval, enabled FROM scale_display_scale_animation WHERE name = 'Pit'"),
              "1|0|700|1");
    EXPECT_EQ(row("SELECT pos_factor_x, pos_factor_y, rotation_angle, use_own_font, visible, font_style IS NULL FROM scale_display_scale_caption WHERE name = 'Pit'"),
              "0.5|0.5|0|0|1|1");
    EXPECT_EQ(row("SELECT pos_factor_x, pos_factor_y, pos_type, pos_x, pos_y, height, height_factor, stretch, width, width_factor "
                  "FROM scale_display_scale_layout WHERE name = 'Pit'"),
              "0.5|0.5|0|0|0|0|1|0|1|1");
    EXPECT_EQ(settings->StatusNegative, QStringLiteral("-"));
    EXPECT_EQ(settings->StatusUnits, QStringLiteral("kg"));
    settings->EnsureScale(QStringLiteral("pit"));
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_general"), 2) << "names count letter case";
}

TEST_F(ScaleSettings, NewScaleTakesTheFirstFreeNumber)
{
    {
        auto settings = open();
        settings->AddScale();
        EXPECT_EQ(settings->GetScaleName(), QStringLiteral("Scale1"));
    }
    exec("INSERT INTO scale_general (name) VALUES ('Scale2'), ('Scale4'), ('scale3')");
    auto settings = open();
    settings->AddScale();
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_general WHERE name = 'Scale3'"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_port WHERE name = 'Scale3'"), 1);
    EXPECT_EQ(settings->GetScaleName(), QStringLiteral("scale3")) << "the list ends on the scale that sorts last";
}

TEST_F(ScaleSettings, EveryNewNameIsUnique)
{
    {
        auto settings = open();
    }
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 255) INSERT INTO scale_general (name) SELECT 'Scale' || i FROM n");
    exec("INSERT INTO scale_general (name) VALUES ('Scale')");
    auto settings = open();
    settings->AddScale();
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_general WHERE name = 'Scale256'"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_general"), 257);
}

TEST_F(ScaleSettings, CancelledNewScaleLeavesNothing)
{
    auto settings = open();
    settings->QueryScaleGeneral->append();
    settings->CancelChanges();
    settings.reset();
    for (const char *table : {"scale_general", "scale_display", "scale_port", "scale_condition", "scale_display_scale_layout"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(ScaleSettings, DeleteScaleRemovesEveryRowOfIt)
{
    auto settings = open();
    settings->EnsureScale(QStringLiteral("Pit"));
    settings->QueryScaleCondition->append();
    settings->QueryScaleCondition->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Gross"));
    settings->QueryScaleCondition->post();
    settings->EnsureScale(QStringLiteral("Dock"));
    settings->EnsureScale(QStringLiteral("Pit"));
    settings->DeleteScale();
    EXPECT_EQ(settings->GetScaleName(), QStringLiteral("Dock"));
    int left = 0;
    for (const char *table : {"scale_general", "scale_display", "scale_port", "scale_data_packet", "scale_condition", "scale_server",
                              "scale_udp_client", "scale_remote_display_port", "scale_display_scale_animation",
                              "scale_display_scale_caption", "scale_display_scale_layout"})
        left += scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE name = 'Pit'").arg(QLatin1String(table)));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition WHERE name = 'Dock'"), 1);
    settings->EnsureScale(QStringLiteral("Pit"));
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition WHERE name = 'Pit'"), 1) << "a new scale of the name starts clean";
}

TEST_F(ScaleSettings, RefusedWriteIsShownAndStaysPending)
{
    auto settings = open();
    settings->EnsureScale(QStringLiteral("Pit"));
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON scale_server BEGIN SELECT RAISE(ABORT, 'the file refuses'); END");
    DialogAnswerer answerer;
    settings->QueryScaleServer->edit();
    settings->QueryScaleServer->fieldByName(QStringLiteral("port"))->setValue(8080);
    settings->SaveChanges();
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().startsWith(QStringLiteral("The scale settings could not be saved:\n\n")))
        << "told in the site's words, no inner name: " << answerer.texts().first().toStdString();
    EXPECT_TRUE(answerer.texts().first().contains(QStringLiteral("the file refuses"))) << answerer.texts().first().toStdString();
    EXPECT_TRUE(settings->QueryScaleServer->updatesPending());
    exec("DROP TRIGGER refuse");
    settings->QueryScaleServer->edit();
    settings->QueryScaleServer->fieldByName(QStringLiteral("update_interval"))->setValue(500);
    settings->SaveChanges();
    EXPECT_EQ(row("SELECT port, update_interval FROM scale_server"), "8080|500") << "the pending change is written with the next";
}

// A second module on the file (one made to read a scale's name, say) that goes away with an edit
// nobody saved stores nothing; the change the page saves stands.
TEST_F(ScaleSettings, AnEditIsStoredBySaveChangesAlone)
{
    auto page = open();
    page->EnsureScale(QStringLiteral("Pit"));
    {
        auto other = open();
        ASSERT_EQ(other->GetScaleName(), QStringLiteral("Pit"));
        other->QueryScaleServer->edit();
        other->QueryScaleServer->fieldByName(QStringLiteral("port"))->setValue(9090);
    }
    EXPECT_EQ(row("SELECT port FROM scale_server WHERE name = 'Pit'"), "0") << "dropped unsaved";
    page->QueryScaleServer->edit();
    page->QueryScaleServer->fieldByName(QStringLiteral("port"))->setValue(8080);
    page->SaveChanges();
    EXPECT_EQ(row("SELECT port FROM scale_server WHERE name = 'Pit'"), "8080");
}

TEST_F(ScaleSettings, MarkersFollowTheCurrentScale)
{
    auto settings = open();
    settings->EnsureScale(QStringLiteral("A"));
    for (const auto &[description, value, enabled] :
         {std::tuple{"GROSS", "G", 1}, std::tuple{"units", "lb", 1}, std::tuple{"Units", "x", 0}, std::tuple{"gross ", "Z", 1}}) {
        settings->QueryScaleCondition->append();
        settings->QueryScaleCondition->fieldByName(QStringLiteral("description"))->setValue(QString::fromLatin1(description));
        settings->QueryScaleCondition->fieldByName(QStringLiteral("condition_str"))->setValue(QString::fromLatin1(value));
        settings->QueryScaleCondition->fieldByName(QStringLiteral("enabled"))->setValue(enabled);
        settings->QueryScaleCondition->post();
    }
    EXPECT_EQ(settings->StatusGross, QStringLiteral("G")) << "keywords ignore case but not blanks";
    EXPECT_EQ(settings->StatusUnits, QStringLiteral("kg")) << "a disabled later row empties the marker";
    settings->EnsureScale(QStringLiteral("B"));
    EXPECT_TRUE(settings->StatusGross.isEmpty());
    QStringList names;
    settings->GetScaleNames(names);
    EXPECT_EQ(names, (QStringList{"A", "B"}));
    EXPECT_EQ(settings->GetScaleName(), QStringLiteral("B"));
}

TEST_F(ScaleSettings, FileOfAnEarlierVersionHasOnlySerialPorts)
{
    exec("CREATE TABLE scale_port (name TEXT PRIMARY KEY, port_name TEXT, ip_address TEXT, tcp_port TEXT, baud_rate INTEGER, "
         "parity INTEGER, data_bits INTEGER, stop_bits INTEGER, time_out INTEGER, delay_after_port_close INTEGER)");
    auto settings = open();
    EXPECT_EQ(settings->FDMemTableDeviceLayer->recordCount(), 1);
    settings->EnsureScale(QStringLiteral("Old"));
    EXPECT_EQ(settings->GetDeviceLayer(), 0);
    EXPECT_EQ(row("SELECT port_name, baud_rate FROM scale_port"), "Not connected|9600");
}

TEST_F(ScaleSettings, SettingsFolderSwitchFindsAFileThere)
{
    QTemporaryDir other;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other.filePath(QStringLiteral("scale-settings.sqlite")));
        db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("-settings-folder"), other.path()});
    EXPECT_EQ(TDMScaleSettings::ChooseSettingsFileName(), other.filePath(QStringLiteral("scale-settings.sqlite")));
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("-settings-folder"), dataFolder + QStringLiteral("/none")});
    EXPECT_EQ(TDMScaleSettings::ChooseSettingsFileName(), settingsFile());
}

} // namespace
