// The GatePassword setting's value, as the configuration file may hold it: it
// is either refused with EGatePasswordError or taken as an Argon2id hash that
// libsodium can verify at an affordable cost.

#include "FuzzSupport.h"

#include "settings/GatePassword.h"
#include "tests/support/ShippedWord.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TGatePassword gate = TGatePassword::FromHash(value, QStringLiteral("fuzz.ini"));
        FUZZ_EXPECT(gate.Hash() == value);
        FUZZ_EXPECT(value.startsWith(QLatin1String("$argon2id$v=19$")));
        static const QRegularExpression cost(QStringLiteral(R"(\$m=(\d+),t=(\d+),p=(\d+)\$)"));
        const QRegularExpressionMatch m = cost.match(value);
        FUZZ_EXPECT(m.hasMatch());
        const long long spent = TGatePassword::CheckCost(m.captured(1).toLongLong(), m.captured(2).toLongLong(),
                                                         m.captured(3).toLongLong());
        FUZZ_EXPECT(spent <= TGatePassword::MaxCostKiBPasses);
        // Verified only where that is quick, so the fuzzer keeps its pace; a
        // check may say no, or raise when it cannot be made, never crash.
        if (spent <= 4096) {
            try {
                (void)gate.Matches(ShippedWord());
            } catch (const Exception&) {
            }
        }
    } catch (const EGatePasswordError& e) {
        FUZZ_EXPECT(!e.Message().isEmpty());
    }
    return 0;
}
