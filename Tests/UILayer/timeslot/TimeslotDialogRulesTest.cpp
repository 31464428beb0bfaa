// The value rules of the time-slot dialogs and the diagram record's unit
// changes, without windows.
#include "NumericalEntities.h"
#include "TimeslotDiagConfigEntity.h"
#include "TimeslotDialogRules.h"
#include "UIValueFormatter.h"

#include <gtest/gtest.h>

TEST(TimeslotAveragingCount, TypedAndArrowCountsArePowersOfTwo)
{
    // Results stay within 1 to 65536, so 0 and -7 give 1 and 100000 gives 65536. The choice is not
    // simply the nearest power: 5 goes up to 8 although 4 is closer, while 10 drops to 8 and 11
    // rises to 16.
    const std::pair<int, int> typed[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {10, 8}, {11, 16},
                                         {64, 64}, {100000, 65536}, {65535, 65536}, {0, 1}, {-7, 1}};
    for (const auto& [value, expected] : typed)
        EXPECT_EQ(CommitAveragingCount(value), expected) << value;

    const struct
    {
        // Only the direction from current to value counts: 64 to 65 doubles to 128, and 4 to 3
        // halves to 2. Equal values change nothing, and the steps stop at 1 and 65536.
        int current, value, expected;
    } arrows[] = {{1, 2, 2}, {2, 3, 4}, {64, 65, 128}, {4, 3, 2}, {1, 0, 1}, {65536, 65537, 65536}, {8, 8, 8}};
    for (const auto& arrow : arrows)
        EXPECT_EQ(SpinAveragingCount(arrow.current, arrow.value), arrow.expected) << arrow.current << "->" << arrow.value;
}

TEST(TimeslotReferenceValue, StoredClampedInTheAbsoluteUnit)
{
    CUITimeslotMeasConfigEntity record;
    StoreReferenceValue(record, 200.0);
    EXPECT_EQ(record.AbsDBMChRef, 140.0);
    // The unit selects the field that is written, so the dBm reference survives the stores in W
    // and dBuV.
    record.AbsUnit = wxS("W");
    StoreReferenceValue(record, -5e9);
    EXPECT_EQ(record.AbsChRef, -1e9);
    record.AbsUnit = wxS("dBuV");
    StoreReferenceValue(record, -80.0);
    EXPECT_EQ(record.AbsDBUVChRef, -53.0);
    record.AbsUnit = wxS("dB");
    // A relative unit has no absolute reference: the store leaves the dBm field at 140 and the
    // getter returns false.
    StoreReferenceValue(record, 1.0);
    double value = 0.0;
    EXPECT_FALSE(GetReferenceValue(record, value));
    EXPECT_EQ(record.AbsDBMChRef, 140.0);
}

TEST(TimeslotDiagramEdits, MinimumMaximumAndPerDivision)
{
    CUITimeslotDiagConfigEntity record;
    record.SetUnit(wxS("dBm"));

    CUITimeslotDiagConfigEntity edit = record;
    ASSERT_TRUE(ApplyMinimumPower(edit, -80.0));
    EXPECT_EQ(edit.FocusPower, -80.0);
    // With MaxPowEnabled off the division size is kept and the maximum moves: -80 + 10 * 10 = 20.
    EXPECT_EQ(edit.MaxPower, 20.0);
    EXPECT_EQ(edit.PowerDiv, 10.0);

    edit = record;
    edit.MaxPowEnabled = true;
    ASSERT_TRUE(ApplyMinimumPower(edit, -80.0));
    EXPECT_EQ(edit.MaxPower, 30.0);
    // With the flag on the maximum is held and the division stretches: (30 + 80) / 10 = 11.
    EXPECT_EQ(edit.PowerDiv, 11.0);

    for (bool maxMode : {false, true})
    {
        edit = record;
        edit.MaxPowEnabled = maxMode;
        // A minimum of 40 lies above the maximum of 30, and a refused edit must leave the record
        // as it was.
        EXPECT_FALSE(ApplyMinimumPower(edit, 40.0));
        EXPECT_EQ(edit.FocusPower, -70.0);
    }

    edit = record;
    ASSERT_TRUE(ApplyPowerPerDivision(edit, 25.0));
    // Ten divisions of 25 from -70 would reach 180; the maximum is clamped to 140, so the division
    // becomes 210 / 10 = 21.
    EXPECT_EQ(edit.MaxPower, 140.0);
    EXPECT_EQ(edit.PowerDiv, 21.0);
    for (double refused : {0.0, -5.0})
    {
        edit = record;
        EXPECT_FALSE(ApplyPowerPerDivision(edit, refused));
        EXPECT_EQ(edit.PowerDiv, 10.0);
    }

    edit = record;
    ASSERT_TRUE(ApplyMinimumPower(edit, -200.0));
    EXPECT_EQ(edit.FocusPower, -160.0);

    edit = record;
    edit.MaxPowEnabled = true;
    EXPECT_FALSE(ApplyMaximumPower(edit, -90.0));
    ASSERT_TRUE(ApplyMaximumPower(edit, 10.0));
    // The minimum of -70 stays, which gives (10 + 70) / 10 = 8.
    EXPECT_EQ(edit.PowerDiv, 8.0);

    bool passed = false;
    EXPECT_EQ(ClampToUnitRange(wxS("%"), 5000.0, passed), 5000.0);
    EXPECT_TRUE(passed);
    EXPECT_EQ(GetDivisionUnit(wxS("dBuV")), wxS("dB"));
    EXPECT_EQ(GetDivisionUnit(wxS("%")), wxS(""));
}

TEST(TimeslotDiagRecord, UnitChangesConvertOrReset)
{
    CUIValueFormatter formatter; // keeps the unit tables for the conversions
    CUITimeslotDiagConfigEntity record;
    EXPECT_EQ(record.TSWinName, wxS("Timeslot"));
    record.SetUnit(wxS("dBm"));
    EXPECT_EQ(record.FocusPower, -70.0);
    EXPECT_EQ(record.MaxPower, 30.0);

    CUITimeslotDiagConfigEntity watt = record;
    watt.SetUnit(wxS("W"));
    // -70 dBm is 1e-10 W and 30 dBm is 1 W.
    EXPECT_NEAR(watt.FocusPower, 1e-10, 1e-20);
    EXPECT_NEAR(watt.MaxPower, 1.0, 1e-12);

    CUITimeslotDiagConfigEntity dbuv = record;
    dbuv.SetUnit(wxS("dBuV"));
    // dBm to dBuV adds a constant 106.99, so the division size does not change.
    EXPECT_NEAR(dbuv.FocusPower, 36.99, 1e-9);
    EXPECT_NEAR(dbuv.PowerDiv, 10.0, 1e-9);

    CUITimeslotDiagConfigEntity db = record;
    db.SetUnit(wxS("dB"));
    // No conversion links absolute and relative units, so the range is reset.
    EXPECT_EQ(db.FocusPower, -120.0);
    EXPECT_EQ(db.MaxPower, 60.0);
    db.SetUnit(wxS("%"));
    EXPECT_NEAR(db.FocusPower, -0.001, 1e-12);
    EXPECT_NEAR(db.MaxPower, 0.0, 1e-12);

    record.MaxPowEnabled = true;
    // With the flag on the result is computed from the given divisions: -70 + 8 * 10 = 10.
    EXPECT_EQ(record.GetMaxPower(8), 10.0);
    record.MaxPowEnabled = false;
    EXPECT_EQ(record.GetMaxPower(8), 30.0);
}
