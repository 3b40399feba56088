#pragma once

#include <array>
#include <string_view>

namespace punto {

// The names of the account web service's RPCs. Each constant's text is its own name, spelled
// as the service spells it ("recievestorage", "n_gamemaintanance"): the service routes by
// these texts, and answers name the call they answer with them.
struct Rpc {
    static constexpr std::string_view createuserprofile = "createuserprofile";
    static constexpr std::string_view getuserprofile = "getuserprofile";
    static constexpr std::string_view getuserdata = "getuserdata";
    static constexpr std::string_view updateuserprofile = "updateuserprofile";
    static constexpr std::string_view forgetpassword = "forgetpassword";
    // Pushed by the service when the account signed in elsewhere; never requested.
    static constexpr std::string_view n_logout = "n_logout";
    static constexpr std::string_view getlobbytables = "getlobbytables";
    static constexpr std::string_view gettableinfo = "gettableinfo";
    static constexpr std::string_view getemails = "getemails";
    static constexpr std::string_view reademail = "reademail";
    static constexpr std::string_view deleteemail = "deleteemail";
    static constexpr std::string_view createwithdrawlinformation = "createwithdrawlinformation";
    static constexpr std::string_view getdailymission = "getdailymission";
    static constexpr std::string_view collectloginreward = "collectloginreward";
    static constexpr std::string_view getstoragelist = "getstoragelist";
    static constexpr std::string_view getrankinglist = "getrankinglist";
    static constexpr std::string_view getshoplist = "getshoplist";
    static constexpr std::string_view recievestorage = "recievestorage";
    static constexpr std::string_view removestorage = "removestorage";
    static constexpr std::string_view getuserlevel = "getuserlevel";
    static constexpr std::string_view collectuserlevel = "collectuserlevel";
    static constexpr std::string_view getcareerdata = "getcareerdata";
    static constexpr std::string_view createdepositinformation = "createdepositinformation";
    static constexpr std::string_view getbankinginformation = "getbankinginformation";
    static constexpr std::string_view usercurrenttable = "usercurrenttable";
    // Pushed by the service when an operator announces maintenance; never requested.
    static constexpr std::string_view n_gamemaintanance = "n_gamemaintanance";

    static constexpr std::array all {
        createuserprofile, getuserprofile, getuserdata, updateuserprofile, forgetpassword,
        n_logout, getlobbytables, gettableinfo, getemails, reademail, deleteemail,
        createwithdrawlinformation, getdailymission, collectloginreward, getstoragelist,
        getrankinglist, getshoplist, recievestorage, removestorage, getuserlevel,
        collectuserlevel, getcareerdata, createdepositinformation, getbankinginformation,
        usercurrenttable, n_gamemaintanance,
    };
    static_assert(all.size() == 26);
};

} // namespace punto
