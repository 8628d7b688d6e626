// The list of disabilities and measured parameters offered to the user.
#include <gtest/gtest.h>

#include <QDir>

#include "MspDataCatalog.h"
#include "ParameterPicker.h"
#include "WorkingFolder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

TEST(MspDataCatalog, ListsFoldersAndMeasuredParametersSorted)
{
    WorkingFolder folder;
    ASSERT_TRUE(folder.valid());
    // Only regular files ending exactly in "_msp.data" with a non-empty name before the suffix
    // count. That is why Velocity and cadence qualify while Upper_MSP.DATA (other case), _msp.data
    // (empty name), notes.txt, the literature-only file and the folder named Sub_msp.data do not.
    folder.write("stroke", "Velocity_msp.data", "1 2 3");
    folder.write("stroke", "Velocity_literature.data", "[DATA]\n");
    folder.write("stroke", "cadence_msp.data", "1 2 3");
    folder.write("stroke", "Only Literature_literature.data", "[DATA]\n");
    folder.write("stroke", "Upper_MSP.DATA", "1 2");
    folder.write("stroke", "_msp.data", "1 2");
    folder.write("stroke", "notes.txt", "x");
    folder.makeFolder("stroke/Sub_msp.data");
    folder.makeFolder("Arthritis");
    // A file at the top level is not a disability; only folders are listed.
    folder.write(".", "Stroke_parameters.ini", "[x]\n");

    const MspDataCatalog catalog;
    EXPECT_TRUE(catalog.exists());
    // The order ignores case: "Arthritis" comes before "stroke", and below "cadence" comes before
    // "Velocity", which plain ordinal order would reverse.
    EXPECT_EQ(catalog.disabilities(), QStringList({"Arthritis", "stroke"}));
    EXPECT_EQ(catalog.parameters(QStringLiteral("stroke")), QStringList({"cadence", "Velocity"}));
    // A disability folder with no measured files gives an empty list rather than failing.
    EXPECT_TRUE(catalog.parameters(QStringLiteral("Arthritis")).isEmpty());
    EXPECT_TRUE(catalog.parameters(QStringLiteral("Missing")).isEmpty());
    // Names that would leave the data folder are not looked at.
    EXPECT_TRUE(catalog.parameters(QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(catalog.parameters(QStringLiteral("../Data/MSP Data/stroke")).isEmpty());
    EXPECT_TRUE(catalog.parameters(QString()).isEmpty());
}

TEST(MspDataCatalog, MissingRootIsEmpty)
{
    // A missing root reports exists() false and answers every query with an empty list.
    const MspDataCatalog catalog(QStringLiteral("/nonexistent/for/sure"));
    EXPECT_FALSE(catalog.exists());
    EXPECT_TRUE(catalog.disabilities().isEmpty());
    EXPECT_TRUE(catalog.parameters(QStringLiteral("Stroke")).isEmpty());
}

TEST(MspDataCatalog, DemoDataOffersEveryMeasuredParameter)
{
    const MspDataCatalog catalog;
    EXPECT_EQ(catalog.disabilities(),
              QStringList({"Normal", "Parkinson", "Rheumatoid Arthritis", "Spinal Cord Injury", "Stroke"}));
    const QStringList normal = catalog.parameters(QStringLiteral("Normal"));
    EXPECT_EQ(normal, QStringList({"Gait Cycle", "Stride Length", "Velocity"}));
    EXPECT_TRUE(catalog.parameters(QStringLiteral("Stroke")).contains(QStringLiteral("Velocity")));
}

TEST(ParameterPicker, FollowsTheDisabilityAndNeedsAParameter)
{
    WorkingFolder folder;
    ASSERT_TRUE(folder.valid());
    folder.makeFolder("A Empty");
    folder.write("B Full", "Speed_msp.data", "1 2 3");
    folder.write("B Full", "Angle_msp.data", "1 2 3");

    // The first disability is selected on construction. Here that is the empty one, so the
    // parameter box stays empty and OK stays disabled until a parameter exists.
    ParameterPicker picker{MspDataCatalog()};
    auto* disability = picker.findChild<QComboBox*>(QStringLiteral("disability"));
    auto* parameter = picker.findChild<QComboBox*>(QStringLiteral("parameter"));
    auto* ok = picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(disability && parameter && ok);
    EXPECT_EQ(picker.disability(), QStringLiteral("A Empty"));
    EXPECT_EQ(parameter->count(), 0);
    EXPECT_FALSE(ok->isEnabled());
    // Changing the disability refills the parameter box and selects its first sorted entry, which
    // is "Angle" before "Speed", enabling OK.
    disability->setCurrentIndex(1);
    EXPECT_EQ(picker.disability(), QStringLiteral("B Full"));
    EXPECT_EQ(picker.parameter(), QStringLiteral("Angle"));
    EXPECT_EQ(parameter->count(), 2);
    EXPECT_TRUE(ok->isEnabled());
}
