package com.vantrel.engine.bridge;

import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Member resolution for the native bridge when no exact signature matches: among the public
 * members with the name and arity, those whose parameters accept the argument types
 * (primitives exactly, references by assignability, a null argument for any reference); the
 * most specific one wins, and a tie is an error.
 */
public final class Reflection {
    private Reflection() {}

    public static Class<?> primitive(String name) {
        switch (name) {
            case "void":
                return void.class;
            case "boolean":
                return boolean.class;
            case "byte":
                return byte.class;
            case "char":
                return char.class;
            case "short":
                return short.class;
            case "int":
                return int.class;
            case "long":
                return long.class;
            case "float":
                return float.class;
            case "double":
                return double.class;
            default:
                throw new IllegalArgumentException("not a primitive type: " + name);
        }
    }

    /** argTypes[i] is null for a null argument. */
    public static Method findMethod(Class<?> cls, String name, boolean isStatic, Class<?>[] argTypes) {
        List<Method> candidates = new ArrayList<Method>();
        List<Class<?>[]> params = new ArrayList<Class<?>[]>();
        List<String> sameName = new ArrayList<String>();
        for (Method m : cls.getMethods()) {
            if (!m.getName().equals(name)) continue;
            boolean memberIsStatic = Modifier.isStatic(m.getModifiers());
            // getMethods lists an overload more than once when it is inherited along several
            // paths or has bridge methods with other return types; the message names it once.
            String overload = (memberIsStatic ? "static " : "") + signatureText(name, m.getParameterTypes());
            if (!sameName.contains(overload)) sameName.add(overload);
            if (memberIsStatic != isStatic || !applicable(m.getParameterTypes(), argTypes)) continue;
            int same = indexOfSameParameters(params, m.getParameterTypes());
            if (same < 0) {
                candidates.add(m);
                params.add(m.getParameterTypes());
            } else if (preferred(m, candidates.get(same))) {
                candidates.set(same, m);
            }
        }
        String call = (isStatic ? "static method " : "method ") + signatureText(name, argTypes);
        if (candidates.isEmpty()) {
            throw new NoSuchMethodError("no public " + call + " in " + cls.getName()
                    + (sameName.isEmpty() ? "" : "; there is " + join(", ", sameName)));
        }
        return candidates.get(mostSpecific(params, call, cls));
    }

    public static Constructor<?> findConstructor(Class<?> cls, Class<?>[] argTypes) {
        List<Constructor<?>> candidates = new ArrayList<Constructor<?>>();
        List<Class<?>[]> params = new ArrayList<Class<?>[]>();
        List<String> all = new ArrayList<String>();
        for (Constructor<?> c : cls.getConstructors()) {
            all.add(signatureText(cls.getName(), c.getParameterTypes()));
            if (!applicable(c.getParameterTypes(), argTypes)) continue;
            candidates.add(c);
            params.add(c.getParameterTypes());
        }
        String call = "constructor " + signatureText(cls.getName(), argTypes);
        if (candidates.isEmpty()) {
            throw new NoSuchMethodError("no public " + call
                    + (all.isEmpty() ? "" : "; there is " + join(", ", all)));
        }
        return candidates.get(mostSpecific(params, call, cls));
    }

    public static Field findField(Class<?> cls, String name, boolean isStatic) {
        Field field;
        try {
            field = cls.getField(name);
        } catch (NoSuchFieldException e) {
            throw new NoSuchFieldError("no public field " + name + " in " + cls.getName());
        }
        if (Modifier.isStatic(field.getModifiers()) != isStatic) {
            throw new NoSuchFieldError("field " + name + " of " + cls.getName() + " is "
                    + (isStatic ? "not static" : "static"));
        }
        return field;
    }

    /** Whether a member found by its JNI signature may be used: public ones only. */
    public static boolean isPublic(Member member) {
        return Modifier.isPublic(member.getModifiers());
    }

    /** The JNI descriptor of a method ("(I)Z"), constructor ("(I)V") or field ("I"). */
    public static String descriptor(Member member) {
        if (member instanceof Field) return descriptor(((Field) member).getType());
        Class<?>[] params;
        String result;
        if (member instanceof Method) {
            params = ((Method) member).getParameterTypes();
            result = descriptor(((Method) member).getReturnType());
        } else {
            params = ((Constructor<?>) member).getParameterTypes();
            result = "V";
        }
        StringBuilder text = new StringBuilder("(");
        for (Class<?> p : params) text.append(descriptor(p));
        return text.append(')').append(result).toString();
    }

    public static String descriptor(Class<?> type) {
        if (type.isPrimitive()) {
            if (type == void.class) return "V";
            if (type == boolean.class) return "Z";
            if (type == byte.class) return "B";
            if (type == char.class) return "C";
            if (type == short.class) return "S";
            if (type == int.class) return "I";
            if (type == long.class) return "J";
            if (type == float.class) return "F";
            return "D";
        }
        if (type.isArray()) return type.getName().replace('.', '/');
        return "L" + type.getName().replace('.', '/') + ";";
    }

    private static boolean applicable(Class<?>[] params, Class<?>[] args) {
        if (params.length != args.length) return false;
        for (int i = 0; i < params.length; ++i) {
            Class<?> p = params[i];
            Class<?> a = args[i];
            if (a == null) {
                if (p.isPrimitive()) return false;
            } else if (p.isPrimitive() || a.isPrimitive()) {
                if (p != a) return false;
            } else if (!p.isAssignableFrom(a)) {
                return false;
            }
        }
        return true;
    }

    /** Every parameter of a is the same as, or a subtype of, the parameter of b. */
    private static boolean atLeastAsSpecific(Class<?>[] a, Class<?>[] b) {
        for (int i = 0; i < a.length; ++i) {
            if (a[i] == b[i]) continue;
            if (a[i].isPrimitive() || b[i].isPrimitive() || !b[i].isAssignableFrom(a[i])) return false;
        }
        return true;
    }

    private static int mostSpecific(List<Class<?>[]> params, String call, Class<?> cls) {
        List<Integer> maximal = new ArrayList<Integer>();
        for (int i = 0; i < params.size(); ++i) {
            boolean beaten = false;
            for (int j = 0; j < params.size() && !beaten; ++j) {
                beaten = j != i && atLeastAsSpecific(params.get(j), params.get(i))
                        && !atLeastAsSpecific(params.get(i), params.get(j));
            }
            if (!beaten) maximal.add(i);
        }
        if (maximal.size() == 1) return maximal.get(0);
        List<String> tied = new ArrayList<String>();
        for (int i : maximal) tied.add(signatureText("", params.get(i)));
        throw new IllegalArgumentException("ambiguous " + call + " in " + cls.getName()
                + ": " + join(" and ", tied) + " fit equally well");
    }

    private static int indexOfSameParameters(List<Class<?>[]> params, Class<?>[] p) {
        for (int i = 0; i < params.size(); ++i) {
            if (Arrays.equals(params.get(i), p)) return i;
        }
        return -1;
    }

    /** Between methods with the same parameters (bridge methods, covariant returns). */
    private static boolean preferred(Method candidate, Method current) {
        if (current.isBridge() != candidate.isBridge()) return current.isBridge();
        return current.getReturnType().isAssignableFrom(candidate.getReturnType());
    }

    private static String typeName(Class<?> type) {
        return type.isArray() ? typeName(type.getComponentType()) + "[]" : type.getName();
    }

    private static String join(String separator, List<String> parts) {
        StringBuilder text = new StringBuilder();
        for (String part : parts) {
            if (text.length() > 0) text.append(separator);
            text.append(part);
        }
        return text.toString();
    }

    private static String signatureText(String name, Class<?>[] types) {
        StringBuilder text = new StringBuilder(name).append('(');
        for (int i = 0; i < types.length; ++i) {
            if (i > 0) text.append(", ");
            text.append(types[i] == null ? "null" : typeName(types[i]));
        }
        return text.append(')').toString();
    }
}
