// The game's languages, by the index kept in the plain preference "Idioma".
#pragma once

enum class Idioma { Ingles = 0, Portugues = 1, Espanhol = 2 };
