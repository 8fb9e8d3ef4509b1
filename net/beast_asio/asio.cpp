// Boost.Asio's compiled part, with its OpenSSL streams, once for the whole program.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
