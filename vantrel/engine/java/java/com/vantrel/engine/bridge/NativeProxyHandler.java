package com.vantrel.engine.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The Java half of a native proxy: it implements one interface and forwards every call to the
 * C++ object registered under its id, on the calling thread. Object's own methods are answered
 * here. When the C++ side answers nothing, a method with a default body runs that body (so
 * Comparator.reversed or Iterator.forEachRemaining work on a proxy that implements only the
 * abstract methods); otherwise, and whenever the C++ side is gone, a primitive return type
 * gets its default value.
 */
public final class NativeProxyHandler implements InvocationHandler {
    /** What nativeInvoke hands back when the C++ side answers nothing to a default method. */
    private static final Object NO_ANSWER = new Object();

    private final long id;
    private final Class<?> iface;

    private NativeProxyHandler(long id, Class<?> iface) {
        this.id = id;
        this.iface = iface;
    }

    /** Called from native code: a new proxy for the C++ object with this id. */
    static Object create(long id, Class<?> iface) {
        ClassLoader loader = iface.getClassLoader();
        if (loader == null) loader = NativeProxyHandler.class.getClassLoader();
        Object proxy =
                Proxy.newProxyInstance(loader, new Class<?>[] {iface}, new NativeProxyHandler(id, iface));
        ProxyReaper.track(proxy, id);
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "equals":
                    return proxy == args[0];
                case "toString":
                    return iface.getName() + "@native-proxy-" + id;
                default:
                    break;
            }
        }
        Class<?> returnType = method.getReturnType();
        Object result = nativeInvoke(id, method.getName(), args, Reflection.descriptor(returnType),
                returnType, method.isDefault() ? NO_ANSWER : null);
        if (result == NO_ANSWER) return DefaultMethods.invoke(proxy, method, args);
        if (result == null && returnType.isPrimitive() && returnType != void.class) {
            return defaultOf(returnType);
        }
        return result;
    }

    private static Object defaultOf(Class<?> type) {
        if (type == boolean.class) return Boolean.FALSE;
        if (type == char.class) return Character.valueOf('\0');
        if (type == byte.class) return Byte.valueOf((byte) 0);
        if (type == short.class) return Short.valueOf((short) 0);
        if (type == int.class) return Integer.valueOf(0);
        if (type == long.class) return Long.valueOf(0L);
        if (type == float.class) return Float.valueOf(0f);
        return Double.valueOf(0d);
    }

    private static native Object nativeInvoke(long id, String method, Object[] args,
            String returnDescriptor, Class<?> returnType, Object noAnswer);

    static native void nativeRelease(long id);
}
