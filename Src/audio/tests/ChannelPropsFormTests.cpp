// The channel-properties dialog's values: what it shows and what OK stores.

#include "audio/ChannelPropsForm.h"

#include <gtest/gtest.h>

using AudioFile::CAudioChannelProps;
using AudioFile::CChannelPropsForm;

// Each test fills a CAudioChannelProps, loads it into a form, changes what a user could edit and
// stores the form back into the same properties. The checks cover packed words split into two
// fields, number texts and flag bits. Store's result tells whether the properties changed.
TEST(ChannelPropsForm, CodedSpeedWordsShowAndStoreSeparately) {
    CAudioChannelProps props;
    props.m_dataType = 3;
    props.m_signalId = int(0xFFFF0007u);
    // The halves are numbered differently: id1 is the upper half of the signal id (0xFFFF, read as
    // signed -1), but pulses1 is the lower half here (60) and pulses2 the upper (2).
    props.m_pulsesPerRev = (2 << 16) | 60;
    CChannelPropsForm form = CChannelPropsForm::Load(props);
    EXPECT_EQ(form.id1, -1);
    EXPECT_EQ(form.id2, 7);
    EXPECT_EQ(form.pulses1, 60);
    EXPECT_EQ(form.pulses2, 2);
    EXPECT_TRUE(form.id2Enabled);
    EXPECT_FALSE(form.sensor);
    EXPECT_EQ(form.coding, CString(L"QRT Speed"));
    form.id1 = 3;
    EXPECT_TRUE(form.Store(props));
    EXPECT_EQ(props.m_signalId, (3 << 16) | 7);
    EXPECT_EQ(props.m_pulsesPerRev, (2 << 16) | 60);
}

TEST(ChannelPropsForm, NumbersAreTakenAsTyped) {
    struct Case {
        wchar_t const* calibration;
        wchar_t const* offset;
        wchar_t const* logReference;
        float calibAfter, offsetAfter, logAfter;
    };
    // A comma works as the decimal sign. Text that is no number ("x", "abc", empty) leaves the old
    // value, and so does a calibration of 0, while 0 is stored for the offset and the reference.
    for (Case const& c : {Case{L"1,5", L"0", L"0", 1.5f, 0.0f, 0.0f}, Case{L"0", L"x", L"2e-5", 2.0f, 0.5f, 2e-5f},
                          Case{L"abc", L"-0,25", L"", 2.0f, -0.25f, 1.0f}}) {
        CAudioChannelProps props;
        props.m_dataType = 2;
        props.m_calibFactor = 2.0f;
        props.m_dcOffset = 0.5f;
        props.m_logRef = 1.0f;
        CChannelPropsForm form = CChannelPropsForm::Load(props);
        EXPECT_EQ(form.coding, CString(L"IEEE float"));
        form.calibration = c.calibration;
        form.dcOffset = c.offset;
        form.logReference = c.logReference;
        form.Store(props);
        EXPECT_FLOAT_EQ(props.m_calibFactor, c.calibAfter) << c.calibration;
        EXPECT_FLOAT_EQ(props.m_dcOffset, c.offsetAfter) << c.offset;
        EXPECT_FLOAT_EQ(props.m_logRef, c.logAfter) << c.logReference;
    }
}

TEST(ChannelPropsForm, SignalTypeBitsAndCanChannels) {
    CAudioChannelProps props;
    props.m_dataType = 2;
    props.m_signalType = 1;
    CChannelPropsForm form = CChannelPropsForm::Load(props);
    // Nothing was edited since Load, so Store reports no change.
    EXPECT_FALSE(form.Store(props));
    form.speed = true;
    form.analysis = true;
    EXPECT_TRUE(form.Store(props));
    // The two ticks add 2 and 16 to the bit 1 already set, giving 19.
    EXPECT_EQ(props.m_signalType, 1 + 2 + 16);
    CAudioChannelProps can;
    can.m_dataType = 8;
    can.m_kind = 8;
    CChannelPropsForm const canForm = CChannelPropsForm::Load(can);
    EXPECT_EQ(canForm.coding, CString(L"CAN Bus data"));
    EXPECT_TRUE(canForm.controlValue);
    EXPECT_TRUE(canForm.analog);
    EXPECT_FALSE(canForm.sensor);
}
