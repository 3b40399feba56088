/*
 * Holds scanRaiseEvent() to the answers of the full tree parser. One list has texts the scanner
 * must take, the other has texts it must decline by returning nothing. For both,
 * parseClientMessage() has to give the same answer as parseClientMessageTree(), whichever way the
 * text was read. Answers are compared as strings, either the message serialized again or the
 * refusal with its code and reason, so a difference in any of these shows up.
 */
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/RaiseEventScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace realtime;
using namespace realtime::protocol;

namespace {

// What a way of reading makes of a text: the message written back out, or the error.
template <class Read> std::string answerOf(Read read, const std::string& text)
{
    // Writing the message out again removes differences in spacing and key order, so two readers
    // agree when they understood the same thing. Only ProtocolError becomes an answer; any other
    // exception escapes and fails the test.
    try {
        ClientEnvelope envelope = read(text);
        return serialize(envelope.message, envelope.id);
    } catch (const ProtocolError& error) {
        return "refused: " + std::string(errorCodeName(error.code())) + ": " + error.what();
    }
}

// The reference answer, always from the tree parser.
std::string treeAnswer(const std::string& text)
{
    return answerOf([](const std::string& t) { return parseClientMessageTree(t); }, text);
}

// The answer from the ordinary entry point, which has to match the tree for taken and declined
// texts alike.
std::string serverAnswer(const std::string& text)
{
    return answerOf([](const std::string& t) { return parseClientMessage(t); }, text);
}

// Gives depth open brackets and as many closing ones, so nested(3) is [[[]]].
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Builds a valid event with actors 0 to count - 1, so manyTargets(3) targets [0,1,2].
std::string manyTargets(int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(i);
    return R"({"op":"raiseEvent","code":1,"targetActors":[)" + list + "]}";
}

TEST(RaiseEventScanner, ReadsWhatTheTreeReadsInEveryShapeItTakes)
{
    // Several rows sit right at a limit: code 255, the largest 32-bit id 4294967295, 256 targets,
    // and 31 brackets that reach depth 32 together with the outer object. Others put brackets,
    // quotes and escapes inside strings, or change the order of the keys.
    const std::vector<std::string> taken{
        R"({"op":"raiseEvent","code":201,"targetActors":[0],"content":"c=1;t=1700000000;xxxx"})",
        R"({"op":"raiseEvent","code":3})",
        " \t\n{ \"op\" : \"raiseEvent\" , \"id\" : 4294967295 , \"code\" : 255 , \"reliable\" : false ,"
        " \"caching\" : \"addToRoomCache\" , \"encrypt\" : true , \"receivers\" : \"all\" ,"
        " \"targetActors\" : [ 1 , 2 ,3 ] , \"content\" : { \"a\" : 1 } }\r\n",
        R"({"code":0,"content":{"a":[1,2.5,{"b":null}],"s":"\u00e9\"x"},"op":"raiseEvent","id":0})",
        R"({"op":"raiseEvent","code":1,"content":"a\"b\\c\u0041"})",
        R"({"op":"raiseEvent","code":1,"content":"[,}]{\""})",
        R"({"op":"raiseEvent","code":1,"content":"caf\u00e9 cr)" "\xc3\xa8" R"(me"})",
        R"({"op":"raiseEvent","code":1,"content":-1.5e3})",
        R"({"op":"raiseEvent","code":1,"content":true,"caching":"removeFromRoomCache"})",
        R"({"op":"raiseEvent","code":1,"content":null,"caching":"doNotCache","receivers":"others"})",
        R"({"op":"raiseEvent","code":1,"content":[],"targetActors":[]})",
        R"({"op":"raiseEvent","code":1,"content":)" + nested(31) + "}",
        manyTargets(256),
    };
    for (const std::string& text : taken) {
        auto scanned = scanRaiseEvent(text);
        // Ends the test at the first text not taken, since the result is dereferenced below.
        ASSERT_TRUE(scanned) << text;
        std::string tree = treeAnswer(text);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the answer begins with "refused". Without it, a text that both ways refuse could pass
        // the comparison with the server's answer.
        ASSERT_EQ(tree.rfind("refused", 0), std::string::npos) << text << ": " << tree;
        EXPECT_EQ(serialize(scanned->message, scanned->id), tree) << text;
        EXPECT_EQ(serverAnswer(text), tree) << text;
    }
}

TEST(RaiseEventScanner, LeavesEverythingElseToTheTreeWithTheSameAnswer)
{
    const std::vector<std::string> declined{
        R"({"op":"ping","time":5})",
        R"({"op":"raiseEvent"})",
        R"({"code":1})",
        R"({})",
        R"({"op":"raiseEvent","code":1,"code":2})",
        R"({"op":"raiseEvent","op":"raiseEvent","code":1})",
        R"({"op":"raiseEvent","code":1,"extra":1})",
        R"({"op":"raiseEvent","c\u006fde":1})",
        R"({"op":"raise\u0045vent","code":1})",
        R"({"op":"raiseEvent","code":1.0})",
        R"({"op":"raiseEvent","code":1e0})",
        R"({"op":"raiseEvent","code":01})",
        R"({"op":"raiseEvent","code":-1})",
        R"({"op":"raiseEvent","code":256})",
        R"({"op":"raiseEvent","code":"1"})",
        R"({"op":"raiseEvent","code":null})",
        R"({"op":"raiseEvent","code":1,"reliable":null})",
        R"({"op":"raiseEvent","code":1,"reliable":1})",
        R"({"op":"raiseEvent","code":1,"targetActors":null})",
        R"({"op":"raiseEvent","code":1,"targetActors":[1,"2"]})",
        R"({"op":"raiseEvent","code":1,"targetActors":[-1]})",
        R"({"op":"raiseEvent","code":1,"targetActors":[2147483648]})",
        R"({"op":"raiseEvent","code":1,"targetActors":[1,]})",
        manyTargets(257),
        R"({"op":"raiseEvent","code":1,"content":)" + nested(32) + "}",
        R"({"op":"raiseEvent","code":1,"content":[1,}})",
        R"({"op":"raiseEvent","code":1,"content":tru})",
        R"({"op":"raiseEvent","code":1,"content":"bad )" "\x80" R"("})",
        R"({"op":"raiseEvent","code":1,"content":"tab	inside"})",
        // The JSON parser stops at a zero byte: the content alone would read as 12.
        std::string(R"({"op":"raiseEvent","code":1,"content":12)") + '\0' + "34}",
        std::string(R"({"op":"raiseEvent","code":1,"content":[12)") + '\0' + "]}",
        R"({"op":"raiseEvent","code":1,"caching":"forever"})",
        R"({"op":"raiseEvent","code":1,"receivers":"everyone"})",
        R"({"op":"raiseEvent","id":4294967296,"code":1})",
        R"({"op":"raiseEvent","code":1}x)",
        R"({"op":"raiseEvent","code":1}{})",
        R"({"op":"raiseEvent","code":1)",
        R"({"op":"raiseEvent","code":1,})",
        R"({"op":"raiseEvent" "code":1})",
        R"([{"op":"raiseEvent","code":1}])",
        "",
    };
    for (const std::string& text : declined) {
        // An empty result is the scanner's only way to say no. It gives no reason, so the error a
        // client sees has to come from the tree.
        EXPECT_FALSE(scanRaiseEvent(text)) << text;
        EXPECT_EQ(serverAnswer(text), treeAnswer(text)) << text;
    }
    // Among them, what the tree refuses is still refused, with its reason.
    EXPECT_NE(serverAnswer(R"({"op":"raiseEvent","code":256})").find("code"), std::string::npos);
    // The reason has to state the depth limit, 32, which the outer object and these brackets
    // exceed by one.
    EXPECT_NE(serverAnswer(R"({"op":"raiseEvent","code":1,"content":)" + nested(32) + "}").find("32"),
              std::string::npos);
}

} // namespace
