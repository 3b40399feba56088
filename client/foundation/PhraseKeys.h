#pragma once

#include <array>
#include <string_view>

namespace punto {

// The phrase keys the client looks up in the localization package. The texts themselves live
// in the phrase tables under assets/, one per language; every key below must have a text in
// both. A key's constant is named after it, except where the key is not a valid name.
struct PhraseKeys {
    static constexpr std::string_view PleaseWait = "PleaseWait";
    static constexpr std::string_view RequestIsProcessing = "RequestIsProcessing";
    static constexpr std::string_view Disconnect = "Disconnect";
    static constexpr std::string_view NotResponded = "NotResponded";
    static constexpr std::string_view VersionUpdate = "VersionUpdate";
    static constexpr std::string_view Ok = "Ok";
    static constexpr std::string_view ExitConfirm = "ExitConfirm";
    static constexpr std::string_view WaitForNewRound = "WaitForNewRound?";
    static constexpr std::string_view LeaveTable = "LeaveTable?";
    static constexpr std::string_view NoMoreBets = "NoMoreBets";
    static constexpr std::string_view LevelIncrease = "LevelIncrease";
    static constexpr std::string_view ColloctBonus = "ColloctBonus";
    static constexpr std::string_view RookiLeague = "RookiLeague";
    static constexpr std::string_view Professional = "Professional";
    static constexpr std::string_view Master = "Master";
    static constexpr std::string_view GrandMaster = "GrandMaster";
    static constexpr std::string_view DeleteConfirm = "DeleteConfirm";
    static constexpr std::string_view LogoutConfirm = "LogoutConfirm";
    static constexpr std::string_view Version = "Version";
    static constexpr std::string_view Remove = "Remove";
    static constexpr std::string_view Receive = "Receive";
    static constexpr std::string_view Received = "Received";
    static constexpr std::string_view UserNameVarify = "UserNameVarify";
    static constexpr std::string_view PasswordVarify = "PasswordVarify";
    static constexpr std::string_view NickNameVarify = "NickNameVarify";
    static constexpr std::string_view MobileVarify = "MobileVarify";
    static constexpr std::string_view RePasswordVarify = "RePasswordVarify";
    static constexpr std::string_view AmountEmpty = "AmountEmpty";
    static constexpr std::string_view AcHolderEmpty = "AcHolderEmpty";
    static constexpr std::string_view BankNameEmpty = "BankNameEmpty";
    static constexpr std::string_view AccountNoEmpty = "AccountNoEmpty";
    static constexpr std::string_view AccountNoLength = "AccountNoLength";
    static constexpr std::string_view EnterMobileNo = "EnterMobileNo";
    // The live table's buttons and the captions of its round and limits.
    static constexpr std::string_view ReBetPlayer = "ReBetPlayer";
    static constexpr std::string_view ReBetBanker = "ReBetBanker";
    static constexpr std::string_view Clear = "Clear";
    static constexpr std::string_view Pass = "Pass";
    static constexpr std::string_view Round = "Round";
    static constexpr std::string_view MinMax = "MinMax";
    // Chip amount units (Util::coinFormat): thousand, ten thousand (the Korean unit), lakh
    // and crore.
    static constexpr std::string_view K = "K";
    static constexpr std::string_view TenThousand = "0000";
    static constexpr std::string_view Lac = "Lac";
    static constexpr std::string_view Crore = "Crore";

    // Every key above, for checks that the phrase tables are complete.
    static constexpr std::array all {
        PleaseWait, RequestIsProcessing, Disconnect, NotResponded, VersionUpdate, Ok, ExitConfirm,
        WaitForNewRound, LeaveTable, NoMoreBets, LevelIncrease, ColloctBonus, RookiLeague,
        Professional, Master, GrandMaster, DeleteConfirm, LogoutConfirm, Version, Remove, Receive,
        Received, UserNameVarify, PasswordVarify, NickNameVarify, MobileVarify, RePasswordVarify,
        AmountEmpty, AcHolderEmpty, BankNameEmpty, AccountNoEmpty, AccountNoLength, EnterMobileNo,
        ReBetPlayer, ReBetBanker, Clear, Pass, Round, MinMax, K, TenThousand, Lac, Crore,
    };
};

} // namespace punto
