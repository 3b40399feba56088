#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace punto::account {

// Why a statement failed. Constraint failures are told apart: a unique key taken by a
// concurrent request is an answer ("that name is taken"), not a fault.
class SqlError : public std::runtime_error {
public:
    enum class Kind { Constraint, Busy, Full, Other };
    SqlError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) { }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// One prepared statement, bound and stepped. Parameters are numbered from 1 in the order
// of the "?" marks; columns from 0 in the order of the select list. A statement is reset
// (bindings cleared) each time the session hands it out again.
class SqlStatement {
public:
    virtual ~SqlStatement() = default;

    virtual SqlStatement& bind(int parameter, std::int64_t value) = 0;
    virtual SqlStatement& bind(int parameter, std::string_view value) = 0;
    virtual SqlStatement& bindNull(int parameter) = 0;
    SqlStatement& bind(int parameter, int value) { return bind(parameter, static_cast<std::int64_t>(value)); }
    SqlStatement& bind(int parameter, const char* value) { return bind(parameter, std::string_view(value)); }
    SqlStatement& bind(int parameter, const std::string& value) { return bind(parameter, std::string_view(value)); }
    SqlStatement& bind(int parameter, const std::optional<std::string>& value)
    {
        return value ? bind(parameter, std::string_view(*value)) : bindNull(parameter);
    }

    // Runs to the next row: true while a row is there to read.
    virtual bool step() = 0;
    // Runs a statement that returns no rows; answers the rows it changed.
    virtual int run() = 0;

    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;
};

// What a transaction sees of the database. Statements are written in portable SQL ("?"
// parameters, no functions of one engine), so that another engine can stand behind this
// interface without touching the code that uses it; the schema's DDL is per engine.
class SqlSession {
public:
    virtual ~SqlSession() = default;

    // The statement for this SQL text, prepared once and kept for the database's life.
    // The reference is valid until the next prepare of the same text or the end of the
    // transaction.
    virtual SqlStatement& prepare(std::string_view sql) = 0;
    // Runs statements of the engine's own DDL (the schema steps), as part of the transaction.
    virtual void executeScript(std::string_view script) = 0;
};

} // namespace punto::account
